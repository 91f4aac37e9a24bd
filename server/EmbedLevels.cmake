# Writes OUT, a C++ source holding every level file of DIR (level_NN.json) as text, so the server
# replays reported wins on exactly the levels the game it was built with plays.
file(GLOB files ${DIR}/level_*.json)
list(SORT files)
set(body "")
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  string(REGEX REPLACE "^level_0*" "" number ${name})
  file(READ ${file} text)
  string(APPEND body "    {${number}, R\"level(${text})level\"},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from Resources/Levels by server/EmbedLevels.cmake; do not edit.
#include \"Game/EmbeddedLevels.h\"

#include <array>

namespace Match3::Server {
namespace {

const EmbeddedLevel Levels[] = {
${body}};

}  // namespace

std::span<const EmbeddedLevel> EmbeddedLevels() { return Levels; }

}  // namespace Match3::Server
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
