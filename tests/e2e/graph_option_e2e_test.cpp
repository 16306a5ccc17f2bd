// `minpath --graph FORM` in a pseudo-terminal behind libvterm: the graph typed for the student up
// to the picture's prompt, its path ends when their box asks; a malformed form refused at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "console/cp866.h"
#include "e2e/pass_stages.h"
#include "graph/link_form.h"
#include "graph/report.h"
#include "support/screen_text.h"
#include "support/vterm_session.h"

namespace {

using support::VtermSession;

TEST(GraphOption, TypesTheGraphAndItsEndsForTheStudent) {
  VtermSession term({"--graph", "4;2:5,3:2;4:3;2:1,4:9;;1-4"});
  ASSERT_TRUE(term.WaitForText(app::DrawPrompt.lines[1]));
  term.Send("\r");
  ASSERT_TRUE(term.WaitUntil([&] { return !e2e::Shows(term, app::DrawPrompt.lines[1]); }));
  ASSERT_TRUE(e2e::Settle(term));
  term.Send("x");  // closes the picture: the path ends are typed
  const std::string headline = graph::PathHeadline(1, 4, 6);
  ASSERT_TRUE(term.WaitForText(headline));
  const std::string separator = console::ToUtf8(graph::Separator);
  const std::string path = "1" + separator + "3" + separator + "2" + separator + "4";
  EXPECT_EQ(term.Row(5, 19, 18 + support::CharacterCount(path)), path);
  term.Send("\x1b");  // the second picture skipped
  ASSERT_TRUE(term.WaitForText(app::ContinueMenu.lines[1]));
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(GraphOption, AMalformedGraphEndsWithOneLineBeforeTheScreen) {
  VtermSession term({"--graph", "4;2:5,3"}, 25, 80, {}, MINPATH_BINARY,
                    support::SessionOptions{.captureErrors = true});
  EXPECT_EQ(term.WaitExit(), 2);
  const std::string errors = term.ErrorOutput();
  EXPECT_TRUE(errors.ends_with(": " + graph::ListCountFault() + "\n")) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(term.Received(), "");
}

}  // namespace
