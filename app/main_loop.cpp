#include "app/main_loop.h"

#include "app/dialogue.h"
#include "app/picture_prompt.h"
#include "console/box.h"
#include "console/keys.h"
#include "graph/report.h"

namespace app {

using console::Black, console::LightGray, console::White, console::Yellow;
using graph::PassStep;

// clang-format off
const console::Box Title{
    .window = {21, 8, 59, 13}, .foreground = Black, .background = LightGray,
    .lines = {" ╔═══════════════════════════════════╗",
              " ║     Поиск минимального пути в     ║",
              " ║ нагруженном ориентированном графе ║",
              " ╚═══════════════════════════════════╝"}};
const console::Box StartMenu{
    .window = {24, 19, 56, 23}, .foreground = Black, .background = Yellow,
    .lines = {" ┌───────────┐    ┌────────────┐",
              " │ESC - Выход│    │ENTER - Вход│",
              " └───────────┘    └────────────┘"}};
const console::Box ContinueMenu{
    .window = {21, 8, 59, 12}, .foreground = Black, .background = White,
    .lines = {" ┌───────────┐    ┌──────────────────┐",
              " │ESC - Выход│    │ENTER - Продолжить│",
              " └───────────┘    └──────────────────┘"}};
// clang-format on

namespace {

void EmptyAdjacency(graph::Model& model) {
  for (int i = 1; i <= model.VertexCount; ++i) model.Adjacency[i].Clear();
}

}  // namespace

void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model, int pass,
             const TellStep& tell) {
  if (tell) tell(pass, PassStep::Count);
  AskVertexCount(console, model);
  ShowArcHelp(console);
  EnterArcLists(console, model);
  console::ResetScreen(console.screen);
  if (tell) tell(pass, PassStep::Graph);
  DrawGraph(console, pictures, static_cast<uint8_t>(model.VertexCount), model.Adjacency);
  if (tell) tell(pass, PassStep::Ends);
  AskPathEnds(console, model);
  EmptyAdjacency(model);
  graph::FindMinPath(console.screen, model);
  if (tell) tell(pass, PassStep::Path);
  DrawGraph(console, pictures, static_cast<uint8_t>(model.VertexCount), model.Adjacency);
  console::ResetScreen(console.screen);
  console::ShowBox(console.screen, ContinueMenu);
  if (tell) tell(pass, PassStep::Menu);
}

void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model,
                const TellStep& tell) {
  console::ResetScreen(console.screen);
  console::ShowBox(console.screen, Title);
  console::ShowBox(console.screen, StartMenu);
  // Enter, Enter, Esc at the menus gives passes 1 and 2.
  for (int pass = 1; console::ReadKey(console) != console::Esc; ++pass) {
    RunPass(console, pictures, model, pass, tell);
  }
}

}  // namespace app
