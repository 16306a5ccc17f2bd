#include "picture/shapes.h"

namespace picture {

std::vector<Shape> ShapesOf(std::span<const Call> calls) {
  std::vector<Shape> shapes;
  Pens pens;
  for (const Call& call : calls) {
    TakeSetting(pens, call);
    const auto& a = call.args;
    switch (call.op) {
      case Op::InitGraph: shapes.clear(); break;
      case Op::Line:
        shapes.emplace_back(Stroke{a[0], a[1], a[2], a[3], pens.colour, call.role, call.arc});
        break;
      case Op::PieSlice: shapes.emplace_back(Disc{a[0], a[1], a[4], pens.fill, pens.colour}); break;
      case Op::OutTextXY:
        shapes.emplace_back(Label{a[0], a[1], call.text, pens.colour, pens.justify});
        break;
      case Op::SetBkColor:
      case Op::SetColor:
      case Op::SetFillStyle:
      case Op::SetTextJustify:
      case Op::CloseGraph: break;
    }
  }
  return shapes;
}

}  // namespace picture
