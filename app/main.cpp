// minpath: the minimal path in a weighted directed graph, entered and shown on a text terminal.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/main_loop.h"
#include "console/halt.h"
#include "console/terminal.h"
#include "graph/model.h"
#include "presentation/chooser.h"

namespace {

constexpr char Usage[] =
    "Использование: minpath [--help | --version]\n"
    "\n"
    "Поиск минимального пути в нагруженном ориентированном графе (не более 10 вершин).\n"
    "Программа ведёт диалог в терминале не менее 80 × 25: вершины, дуги с длинами,\n"
    "начальная и конечная вершины пути; граф и найденный путь показываются рисунком.\n"
    "Esc в меню завершает работу, Ctrl+C прерывает её.\n"
    "\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Рисунки показываются точками (kitty, sixel), если терминал это умеет, иначе символами.\n"
    "Если терминал определяется неверно, способ задаёт переменная окружения\n"
    "  MINPATH_PICTURE=kitty|sixel|cells\n"
    "В терминале с 24-битным цветом (COLORTERM=truecolor или 24bit) экран и рисунок\n"
    "символами показываются в точных цветах ПК; MINPATH_COLORS=terminal оставляет\n"
    "палитру терминала.\n";

// Answers --help and --version; any other argument is ignored.
bool AnswerOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(Usage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("minpath " MINPATH_VERSION);
      return true;
    }
  }
  return false;
}

int Run() {
  console::Screen screen;
  graph::Model model;
  console::Terminal terminal;
  console::TerminalKeyboard keyboard(terminal, screen);
  console::Console console{screen, keyboard};
  std::unique_ptr<picture::Presenter> pictures;
  try {
    // Asks the terminal before the first screen.
    pictures = presentation::ChoosePresenter(terminal);
    app::RunProgram(console, *pictures, model);
    terminal.Present(screen);
    terminal.LeaveBelow(screen.WindowBottom() + 1);
    return 0;
  } catch (const console::Halt& halt) {
    terminal.HideOverlay();  // a picture shown at Ctrl+C gives way to the text screen
    terminal.Present(screen);
    if (!halt.message.empty()) std::fprintf(stderr, "%s\r\n", halt.message.c_str());
    return halt.exitCode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerOptions(argc, argv)) return 0;
  std::setlocale(LC_CTYPE, "");
  if (!console::Terminal::Usable()) {
    std::fputs("minpath: запустите программу в терминале\n", stderr);
    return 1;
  }
  return Run();
}
