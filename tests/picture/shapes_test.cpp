// The display list replayed into shapes: each with the settings it is drawn with, from a new
// picture's defaults on.
#include "picture/shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picture/arrow.h"

namespace picture {
namespace {

void NewPicture(Graphics& graphics) {
  int driver = Detect, mode = 0;
  InitGraph(graphics, driver, mode, "");
}

struct ShapesCase {
  std::string name;
  std::function<void(Graphics&)> draw;
  std::vector<Shape> shapes;
};

class ShapesTest : public testing::TestWithParam<ShapesCase> {};

TEST_P(ShapesTest, EachShapeHasTheSettingsItIsDrawnWith) {
  Graphics graphics;
  GetParam().draw(graphics);
  EXPECT_EQ(ShapesOf(graphics.calls), GetParam().shapes);
}

INSTANTIATE_TEST_SUITE_P(
    Replay, ShapesTest,
    testing::Values(
        ShapesCase{.name = "ANewPictureDrawsWhiteTextLeftAndTop",
                   .draw =
                       [](Graphics& g) {
                         NewPicture(g);
                         Line(g, 1, 2, 3, 4);
                         PieSlice(g, 50, 60, 0, 360, 10);
                         OutTextXY(g, 7, 8, "12");
                       },
                   .shapes = {Stroke{1, 2, 3, 4, 15}, Disc{50, 60, 10, 15, 15},
                              Label{7, 8, "12", 15, {TextAcross::Left, TextDown::Top}}}},
        ShapesCase{.name = "SettingsApplyToWhatFollows",
                   .draw =
                       [](Graphics& g) {
                         NewPicture(g);
                         SetColor(g, 4);
                         Line(g, 1, 2, 3, 4, Role::Arc);
                         SetColor(g, 15);
                         SetFillStyle(g, 1, 20);  // colours are taken modulo 16
                         PieSlice(g, 50, 60, 0, 360, 10);
                         SetColor(g, 4);
                         SetTextJustify(g, TextAcross::Right, TextDown::Bottom);
                         OutTextXY(g, 7, 8, "3");
                       },
                   .shapes = {Stroke{1, 2, 3, 4, 4, Role::Arc}, Disc{50, 60, 10, 4, 15},
                              Label{7, 8, "3", 4, {TextAcross::Right, TextDown::Bottom}}}},
        ShapesCase{.name = "ANewPictureForgetsTheLastOne",
                   .draw =
                       [](Graphics& g) {
                         NewPicture(g);
                         SetColor(g, 4);
                         SetFillStyle(g, 1, 2);
                         SetTextJustify(g, TextAcross::Centre, TextDown::Centre);
                         Line(g, 1, 2, 3, 4);
                         const std::vector<Call> before = g.calls;
                         NewPicture(g);
                         PieSlice(g, 50, 60, 0, 360, 10);
                         OutTextXY(g, 7, 8, "5");
                         // One list that holds both pictures.
                         g.calls.insert(g.calls.begin(), before.begin(), before.end());
                       },
                   .shapes = {Disc{50, 60, 10, 15, 15}, Label{7, 8, "5", 15, {}}}},
        // Each wing names its arc: it can be drawn with no line before it.
        ShapesCase{.name = "WingsCarryTheirArc",
                   .draw =
                       [](Graphics& g) {
                         NewPicture(g);
                         SetColor(g, 4);
                         DrawArrow(g, 12, 239, 626, 239);
                       },
                   .shapes = {Stroke{626, 239, 12, 239, 4, Role::ArcBack},
                              Stroke{606, 239, 596, 234, 4, Role::Wing, {12, 239, 626, 239}},
                              Stroke{606, 239, 596, 244, 4, Role::Wing, {12, 239, 626, 239}}}}),
    [](const testing::TestParamInfo<ShapesCase>& param) { return param.param.name; });

}  // namespace
}  // namespace picture
