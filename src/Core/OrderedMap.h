// A small map that iterates in insertion order (goal maps, JSON objects written field by field).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Match3::Core {

// Keeps key and value pairs in a vector and finds a key by linear scan with ==, so K needs no hash
// or ordering. Overwriting a value keeps the key's place; erasing a key and adding it again moves
// it to the end.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    // A missing key is appended with V{}, so adding 2 to a new integer entry gives 2. A later
    // insertion or erase can invalidate the returned reference.
    V& operator[](const K& key) {
        if (auto* found = Find(key)) return *found;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    V* Find(const K& key) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
        return it == _entries.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
        return it == _entries.end() ? nullptr : &it->second;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    bool Erase(const K& key) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Order counts: {a:1, b:2} and {b:2, a:1} are unequal.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) = default;

private:
    std::vector<value_type> _entries;
};

}  // namespace Match3::Core
