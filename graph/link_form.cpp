#include "graph/link_form.h"

#include <charconv>

namespace graph {

std::string VertexCountFault() { return "число вершин не от 1 до " + std::to_string(MaxVertices); }
std::string ListCountFault() { return "не то число перечней дуг"; }
std::string ArcFault(int tail, std::string_view arc) {
  return "дуга «" + std::string(arc) + "» вершины " + std::to_string(tail);
}
std::string LengthFault(int tail, int head) {
  return "длина дуги " + std::to_string(tail) + "→" + std::to_string(head) + " не от 0 до " +
         std::to_string(MaxLength);
}
std::string ArcCountFault() { return "дуг больше " + std::to_string(MaxArcs); }
std::string EndsFault(std::string_view ends) { return "концы пути «" + std::string(ends) + "»"; }

namespace {

// The parts of `text` between the separators: one more than there are separators.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t to = text.find(separator, from);
    parts.push_back(text.substr(from, to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// A number in lo..hi written in decimal digits without a leading zero.
std::optional<uint16_t> Number(std::string_view text, int lo, int hi) {
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool digits = !text.empty() && text.front() != '-' && end == text.data() + text.size();
  if (error != std::errc() || !digits || value < lo || value > hi) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// The arcs of vertex `tail` as `field` lists them; nothing, with `fault` set, when one is wrong.
std::optional<std::vector<Arc>> ReadList(std::string_view field, int tail, int count,
                                         std::string& fault) {
  std::vector<Arc> arcs;
  if (field.empty()) return arcs;
  for (const std::string_view arc : Split(field, ',')) {
    const std::vector<std::string_view> parts = Split(arc, ':');
    const std::optional<uint16_t> head = Number(parts[0], 1, count);
    if (!head || *head == tail || parts.size() > 2) {
      fault = ArcFault(tail, arc);
      return std::nullopt;
    }
    const std::optional<uint16_t> length =
        parts.size() == 2 ? Number(parts[1], 0, MaxLength) : std::nullopt;
    if (!length) {
      fault = LengthFault(tail, *head);
      return std::nullopt;
    }
    arcs.push_back({.Target = *head, .Length = *length});
  }
  return arcs;
}

LinkRead Fault(std::string fault) { return {.graph = std::nullopt, .fault = std::move(fault)}; }

}  // namespace

LinkRead ReadLinkForm(std::string_view text) {
  const std::vector<std::string_view> fields = Split(text, ';');
  const std::optional<uint16_t> count = Number(fields[0], 1, MaxVertices);
  if (!count) return Fault(VertexCountFault());
  if (fields.size() != size_t{*count} + 1 && fields.size() != size_t{*count} + 2)
    return Fault(ListCountFault());
  LinkedGraph graph;
  size_t arcs = 0;
  for (int tail = 1; tail <= *count; ++tail) {
    std::string fault;
    std::optional<std::vector<Arc>> list = ReadList(fields[size_t(tail)], tail, *count, fault);
    if (!list) return Fault(fault);
    arcs += list->size();
    graph.lists.push_back(std::move(*list));
  }
  if (arcs > MaxArcs) return Fault(ArcCountFault());
  if (fields.size() == size_t{*count} + 2) {
    const std::string_view field = fields.back();
    const std::vector<std::string_view> ends = Split(field, '-');
    const std::optional<uint16_t> start = Number(ends[0], 1, *count);
    const std::optional<uint16_t> end =
        ends.size() == 2 ? Number(ends[1], 1, *count) : std::nullopt;
    if (!start || !end) return Fault(EndsFault(field));
    graph.ends = {*start, *end};
  }
  return {.graph = std::move(graph), .fault = {}};
}

std::string LinkForm(const Model& model, bool withEnds) {
  std::string form = std::to_string(model.VertexCount);
  for (int tail = 1; tail <= model.VertexCount; ++tail) {
    form += ';';
    for (int arc = model.FirstArc[tail]; arc < model.FirstArc[tail + 1]; ++arc) {
      if (arc > model.FirstArc[tail]) form += ',';
      form += std::to_string(model.Arcs[arc].Target) + ':' + std::to_string(model.Arcs[arc].Length);
    }
  }
  if (withEnds)
    form += ';' + std::to_string(model.StartVertex) + '-' + std::to_string(model.EndVertex);
  return form;
}

}  // namespace graph
