// The graph the end-to-end passes type into the real program, behind libvterm and in the X
// terminals: four vertices, arcs 1->2 (5), 1->3 (7), 2->3 (1), 3->1 (3), 3->4 (2), 4->1 (3).
// The shortest path from 1 to 3 is 1 -> 2 -> 3, of length 6.
#pragma once
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/vterm_session.h"

namespace support {

inline const std::string ScriptedVertexCount = "4";

// Every answer in the arc lists, one number a line: each vertex's heads and lengths, then 0.
inline const std::vector<std::string> ScriptedArcLines = {
    "2", "5", "3", "7", "0",  // vertex 1
    "3", "1", "0",            // vertex 2
    "1", "3", "4", "2", "0",  // vertex 3
    "1", "3", "0",            // vertex 4
};

// The arc-list window (rows 1..6, columns 13..67) once the first four lines are read: each
// accepted arc of vertex 1 keeps a row of its own, the next row waits empty.
std::vector<std::string> ScriptedFirstListRows();

// Behind libvterm, from the start screen to the first arc list: Enter, the vertex count and a
// key at the help box, each sent once its screen is up.
testing::AssertionResult OpenArcLists(VtermSession& term);

// Types a line with Enter and gives the program time to echo it and move on.
void TypeLine(VtermSession& term, const std::string& line);
void TypeLines(VtermSession& term, std::span<const std::string> lines);

// The whole graph behind libvterm, from the start screen to the picture prompt.
testing::AssertionResult TypeScriptedGraph(VtermSession& term);

// Where the character picture shows the label `digit` of a vertex on its disc, in
// the terminal's first `columns` x `rows` cells; {0, 0} when it is not shown.
std::pair<int, int> FindLabel(const VtermSession& term, char32_t digit, int columns = 80,
                              int rows = 25);

// The same from the start screen, then Enter at the picture prompt, as xdotool key names.
std::vector<std::string> XKeysToTheFirstPicture();

}  // namespace support
