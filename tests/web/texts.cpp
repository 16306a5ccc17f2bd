// Writes the texts and colours of the program's screens as JSON, for the web page's tests: they
// are JavaScript, and take what they wait for from the program as the other tests do.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "console/colours.h"
#include "console/cp866.h"
#include "graph/link_form.h"
#include "graph/report.h"
#include "picture/draw_graph.h"
#include "terminal/terminal.h"

namespace {

// Escapes only the quote and the backslash; other bytes, UTF-8 sequences included, pass unchanged.
// A control character would make the JSON invalid, so the text must hold none.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

template <typename Texts>
std::string List(const Texts& texts) {
  std::string list = "[";
  // A size above 1 means an item already follows the opening bracket, so only later items get a
  // comma: a and b give ["a", "b"], and no items give [].
  for (const auto& text : texts) list += (list.size() > 1 ? ", " : "") + Quoted(text);
  return list + "]";
}

// Every arc's length prompt, by "tail,head".
std::string LengthPrompts() {
  // Covers each ordered pair, a vertex with itself included, so a lookup such as "2,1" needs no
  // check first. The same size test as in List places the commas.
  std::string prompts = "{";
  for (uint16_t tail = 1; tail <= graph::MaxVertices; ++tail)
    for (uint16_t head = 1; head <= graph::MaxVertices; ++head)
      prompts += (prompts.size() > 1 ? ", " : "") +
                 Quoted(std::to_string(tail) + "," + std::to_string(head)) + ": " +
                 Quoted(app::LengthPrompt(tail, head));
  return prompts + "}";
}

// The column goes out as a bare number, so the tests can calculate with it without parsing.
std::string Question(const app::Question& question) {
  return "{\"lines\": " + List(question.box.lines) +
         ", \"answerColumn\": " + std::to_string(question.answerColumn) + "}";
}

// The 16 PC colours as "#RRGGBB", in PC order.
std::string Palette() {
  std::vector<std::string> colours;
  for (const console::Rgb& rgb : console::PcPalette) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
    colours.emplace_back(hex);
  }
  return List(colours);
}

std::string AnsiOf() {
  std::string list = "[";
  for (int ansi : console::AnsiOf) list += (list.size() > 1 ? ", " : "") + std::to_string(ansi);
  return list + "]";
}

}  // namespace

int main() {
  std::vector<std::string> titles;
  for (uint16_t tail = 1; tail <= graph::MaxVertices; ++tail)
    titles.push_back(app::ArcListTitle(tail));
  std::cout << "{\n"
            << "  \"title\": " << List(app::Title.lines) << ",\n"
            << "  \"startMenu\": " << List(app::StartMenu.lines) << ",\n"
            << "  \"continueMenu\": " << List(app::ContinueMenu.lines) << ",\n"
            << "  \"vertexCount\": " << Question(app::VertexCountQuestion) << ",\n"
            << "  \"arcHelp\": " << List(app::ArcHelp.lines) << ",\n"
            << "  \"arcListTitles\": " << List(titles) << ",\n"
            << "  \"emptyRow\": " << Quoted(app::EmptyRow) << ",\n"
            << "  \"headColumn\": " << app::HeadColumn << ",\n"
            << "  \"lengthColumn\": " << app::LengthColumn << ",\n"
            << "  \"lengthPrompts\": " << LengthPrompts() << ",\n"
            << "  \"drawPrompt\": " << List(app::DrawPrompt.lines) << ",\n"
            << "  \"startVertex\": " << Question(app::StartVertexQuestion) << ",\n"
            << "  \"endVertex\": " << Question(app::EndVertexQuestion) << ",\n"
            << "  \"pathBox\": " << List(graph::PathBox.lines)
            << ",\n"
            // The headlines of the paths the page's tests find: 1 to 3 and 1 to 4, of length 6.
            << "  \"pathHeadline136\": " << Quoted(graph::PathHeadline(1, 3, 6)) << ",\n"
            << "  \"pathHeadline146\": " << Quoted(graph::PathHeadline(1, 4, 6)) << ",\n"
            << "  \"separator\": " << Quoted(console::ToUtf8(graph::Separator)) << ",\n"
            << "  \"tooSmall\": " << Quoted(terminal::TooSmallMessage)
            << ",\n"
            // What the program says of a graph's form with too few or too many fields.
            << "  \"listCountFault\": " << Quoted(graph::ListCountFault()) << ",\n"
            << "  \"palette\": " << Palette() << ",\n"
            << "  \"ansiOf\": " << AnsiOf() << ",\n"
            << "  \"pictureColours\": {\"background\": " << int{picture::BackgroundColour}
            << ", \"arc\": " << int{picture::ArcColour}
            << ", \"disc\": " << int{picture::DiscColour}
            << ", \"label\": " << int{picture::LabelColour} << "}\n"
            << "}\n";
}
