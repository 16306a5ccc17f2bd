#include "support/vterm_screen.h"

#include "console/cp866.h"

namespace support {
namespace {

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns)
    : vt_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vt_)),
      rows_(rows),
      columns_(columns) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(
      vt_,
      [](const char* bytes, size_t n, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        if (self->replies_) self->replies_(std::string_view(bytes, n));
      },
      this);
  callbacks_.movecursor = [](VTermPos pos, VTermPos, int visible, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    self->cursorColumn_ = pos.col + 1;
    self->cursorRow_ = pos.row + 1;
    self->cursorVisible_ = visible != 0;
    return 1;
  };
  callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
    if (prop == VTERM_PROP_CURSORBLINK) self->cursorBlinks_ = value->boolean != 0;
    return 1;
  };
  callbacks_.bell = [](void* user) {
    ++static_cast<VtermScreen*>(user)->bells_;
    return 1;
  };
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermScreen::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
}

VTermScreenCell VtermScreen::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

char32_t VtermScreen::Glyph(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return cell.chars[0] == 0 ? U' ' : cell.chars[0];
}

CellColours VtermScreen::Colours(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return {ColourIndex(cell.fg, true), ColourIndex(cell.bg, false)};
}

bool VtermScreen::Untouched(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return cell.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

std::string VtermScreen::Row(int row) const { return Row(row, 1, columns_); }

std::string VtermScreen::Row(int row, int x1, int x2) const {
  std::string out;
  for (int column = x1; column <= x2; ++column) console::AppendUtf8(out, Glyph(column, row));
  return out;
}

std::string VtermScreen::Text() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += Row(row) + '\n';
  return out;
}

}  // namespace support
