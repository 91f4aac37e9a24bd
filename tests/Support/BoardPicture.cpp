// Text pictures of boards for tests.
#include "BoardPicture.h"

#include "Grid/CellCodes.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Match3::Testing {
namespace {

using Grid::CellType;


// Converts text pictures to boards and back, with rows of code strings as the form in between.
// MakeBoard parses a picture and makes a cell of each code, while DrawBoard collects codes from
// the model and pads them. NormalizePicture joins the parser straight to the same drawing step, so
// its text can be compared with DrawBoard's. Text runs top row first and the model bottom row
// first, so both board conversions flip the rows.
constexpr std::size_t CodeWidth = 4;

// Rows of codes, top row first, without blank lines around them.
std::vector<std::vector<std::string>> ParseRows(std::string_view picture) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines{std::string(picture)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> codes;
        std::string code;
        while (words >> code) codes.push_back(code);
        // A blank line is kept as an empty row, so one between two rows of codes fails the length
        // check below instead of vanishing.
        rows.push_back(std::move(codes));
    }
    while (!rows.empty() && rows.front().empty()) rows.erase(rows.begin());
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (const auto& row : rows) {
        if (row.size() != rows.front().size()) throw std::invalid_argument("Ragged board picture");
    }
    return rows;
}

std::string DrawRows(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (const auto& code : row) {
            line += code;
            // A short code is filled up to four characters and a longer one still gets one blank,
            // so codes never run together: "r" gets three blanks, "ice1" gets one.
            line.append(code.size() < CodeWidth ? CodeWidth - code.size() : 1, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

}  // namespace

CellType TypeFromCode(std::string_view code) {
    if (const auto type = Grid::TypeOfCode(code, false)) return *type;
    throw std::invalid_argument("Unknown board picture code: '" + std::string(code) + "'");
}

std::string_view CodeOfType(CellType type) { return Grid::CodeOf(type); }

Grid::Cell CellFromCode(std::string_view code) {
    const CellType type = TypeFromCode(code);
    const bool cube = Grid::Cell::IsCubeType(type);
    // The colour index is the enum value less one, so a cube type of value 1 gets index 0.
    // Renumbering the cube types would shift these indices.
    return Grid::Cell::Make(type, cube ? static_cast<std::int32_t>(type) - 1 : -1);
}

Grid::GridModel MakeBoard(std::string_view picture) {
    const auto rows = ParseRows(picture);
    const int height = static_cast<int>(rows.size());
    // An empty picture has no front row to measure and gives a board of 0 by 0.
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    Grid::GridModel model;
    model.Resize(height, width);
    for (int line = 0; line < height; ++line) {
        const int row = height - 1 - line;
        for (int col = 0; col < width; ++col) {
            model.SetCellSilent(row, col, CellFromCode(rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)]));
        }
    }
    return model;
}

std::string DrawBoard(const Grid::GridModel& model) {
    std::vector<std::vector<std::string>> rows;
    for (int row = model.Rows() - 1; row >= 0; --row) {
        std::vector<std::string> codes;
        for (int col = 0; col < model.Columns(); ++col) {
            codes.emplace_back(CodeOfType(model.GetCell(row, col).Type));
        }
        rows.push_back(std::move(codes));
    }
    return DrawRows(rows);
}

// Codes are not looked up here, so an unknown one passes through, but ragged rows still throw.
std::string NormalizePicture(std::string_view picture) { return DrawRows(ParseRows(picture)); }

}  // namespace Match3::Testing
