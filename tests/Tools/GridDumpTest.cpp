// The grid dump speaks the board pictures' codes: the level-file codes plus ".", "v2" and "ice1".
#include <gtest/gtest.h>

#include <string>

#include "Support/BoardPicture.h"
#include "Tools/GridDump.h"

namespace Match3::Tools {
namespace {

TEST(GridDumpTest, EveryCellTypeHasThePictureCode) {
    for (int t = 0; t < Grid::CellTypeCount; ++t) {
        const auto type = static_cast<Grid::CellType>(t);
        EXPECT_EQ(CellCode(type), Testing::CodeOfType(type)) << Grid::ToString(type);
    }
}

TEST(GridDumpTest, RowsRunTopFirstWithSingleBlanks) {
    const auto board = Testing::MakeBoard(R"(
        y   .   lb
        v2  ice1 zap
        bo  r   ice)");
    EXPECT_EQ(DumpRows(board), (std::vector<std::string>{"y . lb", "v2 ice1 zap", "bo r ice"}));
}

}  // namespace
}  // namespace Match3::Tools
