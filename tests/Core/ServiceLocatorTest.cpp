// Service registry: exact-type lookup, replacement, missing and dead services.
#include <gtest/gtest.h>

#include <memory>

#include "Core/ServiceLocator.h"
#include "Grid/GridModel.h"

namespace Match3::Core {
namespace {

class MoveCounter {};  // stands in for the real component's name in the message

class ServiceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceLocator::Clear(); }
    void TearDown() override { ServiceLocator::Clear(); }
};

TEST_F(ServiceLocatorTest, MissingServiceFailsWithItsSimpleName) {
    try {
        ServiceLocator::Get<MoveCounter>();
        // Reached only if Get returns normally. A different exception type would escape the catch
        // and fail the test as well.
        FAIL() << "Get on an empty registry must throw";
    } catch (const Platform::InvalidOperationError& e) {
        // The message holds the bare class name, without the enclosing namespaces.
        EXPECT_STREQ(e.what(), "Service MoveCounter is not registered.");
    }
    // Starts out non-null on purpose: a failed TryGet must reset the pointer, not just leave it
    // alone.
    std::shared_ptr<MoveCounter> found = std::make_shared<MoveCounter>();
    EXPECT_FALSE(ServiceLocator::TryGet(found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ServiceLocatorTest, SecondRegistrationReplacesTheFirst) {
    auto first = std::make_shared<Grid::GridModel>();
    // Both models stay alive through the test, so getting the second one back is due to
    // replacement and not to the first having expired.
    auto second = std::make_shared<Grid::GridModel>();
    ServiceLocator::Register(first);
    ServiceLocator::Register(second);
    EXPECT_EQ(ServiceLocator::Get<Grid::GridModel>(), second);
}

TEST_F(ServiceLocatorTest, LookupIsByExactType) {
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    auto derived = std::make_shared<Derived>();
    // Stored under Derived. The lookup for Base misses although a Derived pointer would convert to
    // it, so a service must be registered as the type its users ask for.
    ServiceLocator::Register(derived);
    std::shared_ptr<Base> asBase;
    EXPECT_FALSE(ServiceLocator::TryGet(asBase));
}

TEST_F(ServiceLocatorTest, ServiceWhoseOwnerIsGoneIsFoundButNull) {
    auto model = std::make_shared<Grid::GridModel>();
    ServiceLocator::Register(model);
    // The registry does not keep the service alive. Its entry stays, which is why TryGet still
    // says true below while handing out null; callers have to check the pointer as well as the
    // result.
    model.reset();
    std::shared_ptr<Grid::GridModel> found;
    EXPECT_TRUE(ServiceLocator::TryGet(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ServiceLocator::Get<Grid::GridModel>(), nullptr);
}

TEST_F(ServiceLocatorTest, RememberedLookupsSeeTypesAddedLaterAndAClearedTable) {
    struct Dice {};
    std::shared_ptr<MoveCounter> found;
    // The miss comes first on purpose, so that a remembered "not found" would show up once the
    // service is registered.
    EXPECT_FALSE(ServiceLocator::TryGet(found));
    const auto counter = std::make_shared<MoveCounter>();
    ServiceLocator::Register(counter);
    EXPECT_EQ(ServiceLocator::FindAlive<MoveCounter>(), counter) << "missing at the last lookup, found once registered";
    const auto dice = std::make_shared<Dice>();
    ServiceLocator::Register(dice);  // another type joins the table
    EXPECT_EQ(ServiceLocator::FindAlive<MoveCounter>(), counter);
    EXPECT_EQ(ServiceLocator::FindAlive<Dice>(), dice);

    // counter and dice are still held here, so the misses that follow come from the cleared table
    // and not from dead services.
    ServiceLocator::Clear();
    EXPECT_FALSE(ServiceLocator::TryGet(found));
    EXPECT_EQ(ServiceLocator::FindAlive<Dice>(), nullptr);
    ServiceLocator::Register(counter);
    EXPECT_EQ(ServiceLocator::FindAlive<MoveCounter>(), counter) << "registered again after clearing";
}

}  // namespace
}  // namespace Match3::Core
