#include "app/main_loop.h"

#include <initializer_list>
#include <string_view>

#include "app/dialogue.h"
#include "graph/report.h"
#include "picture/draw_graph.h"

namespace app {
namespace {

constexpr uint8_t Esc = 27;

// A box of the main loop: its own window and colours, cleared, lines from window row 2.
void DrawBox(console::Screen& screen, int x1, int y1, int x2, int y2, int background,
             std::initializer_list<std::string_view> lines) {
  screen.Window(x1, y1, x2, y2);
  screen.TextColor(0);
  screen.TextBackground(background);
  screen.ClrScr();
  screen.GotoXY(1, 2);
  for (std::string_view line : lines) screen.WriteLn(line);
}

void ShowTitleAndStartMenu(console::Screen& screen) {
  DrawBox(screen, 21, 8, 59, 13, 7,
          {" ╔═══════════════════════════════════╗",
           " ║     Поиск минимального пути в     ║",
           " ║ нагруженном ориентированном графе ║",
           " ╚═══════════════════════════════════╝"});
  DrawBox(screen, 24, 19, 56, 23, 14,
          {" ┌───────────┐    ┌────────────┐",
           " │ESC - Выход│    │ENTER - Вход│",
           " └───────────┘    └────────────┘"});
}

void ShowContinueMenu(console::Screen& screen) {
  DrawBox(screen, 21, 8, 59, 12, 15,
          {" ┌───────────┐    ┌──────────────────┐",
           " │ESC - Выход│    │ENTER - Продолжить│",
           " └───────────┘    └──────────────────┘"});
}

void EmptyAdjacency(graph::Model& model) {
  for (int i = 1; i <= model.VertexCount; ++i) model.Adjacency[i].Clear();
}

}  // namespace

void ResetScreen(console::Screen& screen) {
  screen.Window(1, 1, console::Columns, console::Rows);
  screen.TextBackground(0);
  screen.ClrScr();
}

void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model) {
  AskVertexCount(console, model);
  ShowArcHelp(console);
  EnterArcLists(console, model);
  ResetScreen(console.screen);
  picture::DrawGraph(console, pictures, static_cast<uint8_t>(model.VertexCount), model.Adjacency);
  AskPathEnds(console, model);
  EmptyAdjacency(model);
  graph::FindMinPath(console.screen, model);
  picture::DrawGraph(console, pictures, static_cast<uint8_t>(model.VertexCount), model.Adjacency);
  ResetScreen(console.screen);
  ShowContinueMenu(console.screen);
}

void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model) {
  ResetScreen(console.screen);
  ShowTitleAndStartMenu(console.screen);
  while (console::ReadKey(console) != Esc) RunPass(console, pictures, model);
}

}  // namespace app
