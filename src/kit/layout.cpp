/*
 * Computes the frame and content height of each box in a tree. layout() sizes the root and hands
 * it to layoutBox(), which lays out the children as a grid, a row or a column and calls itself
 * through them, then places the absolute children once its own size is known. Widths go down from
 * parent to child and heights come back up. A child may be laid out a second time when it is
 * stretched or gains or loses height, so positions stay relative to the parent until toWindow()
 * shifts them in one last pass.
 */
#include "kit/layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kit/text_measure.h"

namespace sproutle::kit {

namespace {

// While laying out, frames hold positions relative to the parent's border box; `toWindow` turns
// them into layer coordinates at the end.

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

// When the limits cross, the minimum wins: minWidth 100 with maxWidth 80 gives 100.
double clampWidth(const Style& s, double w) { return clampTo(w, s.minWidth, s.maxWidth); }
double clampHeight(const Style& s, double h) { return clampTo(h, s.minHeight, s.maxHeight); }

// Frames and style sizes include border and padding, and this is what they take away from the
// content. Padding of 8 and a border of 1 on each side make 18, so a box 100 wide leaves 82
// inside.
double extraWidth(const Style& s) { return s.padding.horizontal() + s.border.width.left + s.border.width.right; }
double extraHeight(const Style& s) { return s.padding.vertical() + s.border.width.top + s.border.width.bottom; }
double innerLeft(const Style& s) { return s.border.width.left + s.padding.left; }
double innerTop(const Style& s) { return s.border.width.top + s.padding.top; }

// A negative rowGap means that none was set; 0 is a real gap of nothing.
double rowGapOf(const Style& s) { return s.rowGap >= 0 ? s.rowGap : s.gap; }

// Absolute children take no room in the flow; layoutAbsolute() places them. The pointers lead into
// box.children, which must not be resized while they are in use.
std::vector<Box*> flowChildren(Box& box) {
  std::vector<Box*> flow;
  flow.reserve(box.children.size());
  for (Box& child : box.children) {
    if (!child.style.absolute) flow.push_back(&child);
  }
  return flow;
}

Align crossAlignOf(const Box& parent, const Box& child) { return child.style.alignSelf.value_or(parent.style.align); }

void layoutBox(Box& box, double width, std::optional<double> definiteHeight);

double fieldLineHeight(const TextField& field) {
  // Measured on a fixed sample, so a field has the same height whether it is empty or filled.
  host::TextLayout line(std::vector<host::TextRun>{{"Ag", false}}, hostTextStyle(field.style, -1));
  return line.size().height;
}

// The natural size of what the box itself holds (text, image, drawing, field), unwrapped.
double contentNaturalWidth(Box& box) {
  if (const Text* t = std::get_if<Text>(&box.content)) return naturalLayout(box, *t).size().width;
  if (const auto* img = std::get_if<ImageContent>(&box.content)) return img->width;
  if (const auto* d = std::get_if<Drawing>(&box.content)) return d->width;
  if (const auto* f = std::get_if<TextField>(&box.content)) {
    // The longer string is picked by its byte count, not by its measured width; the placeholder
    // wins a tie.
    const std::string& sample = f->initial.size() > f->placeholder.size() ? f->initial : f->placeholder;
    host::TextLayout layout(std::vector<host::TextRun>{{sample, false}}, hostTextStyle(f->style, -1));
    return layout.size().width;
  }
  return 0;
}

// Only text depends on the width, as it wraps; images, drawings and fields have the same height at
// any width.
double contentHeightAt(Box& box, double innerWidth) {
  if (const Text* t = std::get_if<Text>(&box.content)) return layoutForWidth(box, *t, innerWidth).size().height;
  if (const auto* img = std::get_if<ImageContent>(&box.content)) return img->height;
  if (const auto* d = std::get_if<Drawing>(&box.content)) return d->height;
  if (const auto* f = std::get_if<TextField>(&box.content)) return fieldLineHeight(*f);
  return 0;
}

double childrenNaturalWidth(Box& box) {
  const Style& s = box.style;
  std::vector<Box*> flow = flowChildren(box);
  // Also protects the flow.size() - 1 below, which would wrap around for an empty list.
  if (flow.empty()) return 0;
  double total = 0;
  if (s.gridColumns > 0 || s.gridMinColumn > 0) {
    double widest = s.gridMinColumn;
    for (Box* child : flow) widest = std::max(widest, naturalWidth(*child));
    // Without a fixed column count the natural width is that of one column. With 3 columns, a
    // widest child of 50 and a gap of 10 it is 170.
    const int columns = std::max(1, s.gridColumns);
    return widest * columns + s.gap * (columns - 1);
  }
  if (s.direction == Direction::Row) {
    for (Box* child : flow) total += naturalWidth(*child);
    // The width of all children side by side, even when the row may wrap.
    return total + s.gap * static_cast<double>(flow.size() - 1);
  }
  for (Box* child : flow) total = std::max(total, naturalWidth(*child));
  return total;
}

// ---- Columns ----

double columnChildWidth(const Box& parent, Box& child, double innerWidth) {
  const Style& s = child.style;
  if (s.width) return clampWidth(s, *s.width);
  if (s.widthPercent) return clampWidth(s, *s.widthPercent / 100 * innerWidth);
  if (crossAlignOf(parent, child) == Align::Stretch) return clampWidth(s, innerWidth);
  return clampWidth(s, std::min(naturalWidth(child), innerWidth));
}

// A child larger than the space gets a negative offset when centered or set to the end: 140 in a
// space of 100 is centered at -20 and sticks out equally on both sides.
double crossOffset(Align align, double space, double size) {
  switch (align) {
    case Align::Center: return (space - size) / 2;
    case Align::End: return space - size;
    case Align::Start:
    case Align::Stretch: break;
  }
  return 0;
}

// Free space along the main axis: where the first child starts and what goes between children.
void justifyOffsets(Justify justify, double free, std::size_t count, double& start, double& between) {
  start = 0;
  between = 0;
  // Children that overflow start at the leading edge, whatever the justification.
  if (free <= 0) return;
  switch (justify) {
    case Justify::Center: start = free / 2; break;
    case Justify::End: start = free; break;
    case Justify::SpaceBetween:
      // One child has no gap to widen and stays at the start, which also avoids a division by
      // zero. With 60 free and 3 children, each gap gains 30.
      if (count > 1) between = free / static_cast<double>(count - 1);
      else start = 0;
      break;
    case Justify::Start: break;
  }
}

// Shares `free` among items by weight, keeping each within [min, max]; answers what was not placed.
double distribute(std::vector<double>& sizes, const std::vector<double>& weights, const std::vector<double>& mins,
                  const std::vector<double>& maxes, double free) {
  std::vector<bool> frozen(sizes.size(), false);
  // The four lists run in parallel, one entry per item. An item without weight keeps its size from
  // the start.
  for (std::size_t i = 0; i < sizes.size(); ++i) frozen[i] = weights[i] <= 0;
  // An item that hits a limit is frozen there, and what it couldn't take goes to the others in the
  // next round. With 100 free, two items of size 0 and weight 1, and a maximum of 30 on the first,
  // round one gives 30 and 50, and round two adds the last 20 to the second. A negative `free`
  // shrinks items in the same way.
  for (int round = 0; round < 8 && std::abs(free) > 1e-9; ++round) {
    double totalWeight = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (!frozen[i]) totalWeight += weights[i];
    }
    if (totalWeight <= 0) break;
    double placed = 0;
    bool clamped = false;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (frozen[i]) continue;
      const double wanted = sizes[i] + free * weights[i] / totalWeight;
      const double got = clampTo(wanted, mins[i], maxes[i]);
      if (got != wanted) {
        frozen[i] = true;
        clamped = true;
      }
      placed += got - sizes[i];
      sizes[i] = got;
    }
    free -= placed;
    // With no item clamped, the weights have shared out everything.
    if (!clamped) break;
  }
  return free;
}

double layoutColumnChildren(Box& box, double innerWidth, double contentHeight, std::optional<double> fixedOuter,
                            double& outerHeight) {
  // The first pass finds each child's height on its own; the second shares out what the box has
  // left over or lacks. The answer is the sum from before the sharing, from which layoutBox()
  // derives contentHeight.
  const Style& s = box.style;
  std::vector<Box*> flow = flowChildren(box);
  std::vector<double> heights;
  heights.reserve(flow.size());
  double sum = flow.empty() ? 0 : s.gap * static_cast<double>(flow.size() - 1);
  for (Box* child : flow) {
    layoutBox(*child, columnChildWidth(box, *child, innerWidth), std::nullopt);
    heights.push_back(child->frame.h);
    sum += child->frame.h;
  }
  const double natural = std::max(contentHeight, sum) + extraHeight(s);
  // The box's limits hold even for a height that is fixed from outside.
  outerHeight = clampHeight(s, fixedOuter.value_or(natural));
  const double innerHeight = outerHeight - extraHeight(s);
  double free = innerHeight - sum;

  if (!flow.empty() && free != 0) {
    std::vector<double> weights, mins, maxes;
    for (std::size_t i = 0; i < flow.size(); ++i) {
      const Style& cs = flow[i]->style;
      if (free > 0) {
        weights.push_back(cs.grow);
        mins.push_back(cs.minHeight);
        // A child with a set height can't grow: its maximum is the height it has, and its share
        // goes to the others.
        maxes.push_back(cs.height ? heights[i] : cs.maxHeight);
      } else {
        // Only what can hide its overflow gives up height in a column (a scroll list, a clipped box).
        const bool yields = (flow[i]->scrolls || cs.clip) && !cs.height;
        // Weighted by height, so larger boxes give up more. At 80 too much, two lists of 300 and
        // 100 with equal shrink lose 60 and 20.
        weights.push_back(yields ? cs.shrink * heights[i] : 0);
        mins.push_back(cs.minHeight);
        maxes.push_back(heights[i]);
      }
    }
    std::vector<double> sized = heights;
    free = distribute(sized, weights, mins, maxes, free);
    for (std::size_t i = 0; i < flow.size(); ++i) {
      if (sized[i] != heights[i]) {
        // A new height can move everything inside the child, so it is laid out again at the same
        // width. The height is read back because the child's own limits may have changed it.
        layoutBox(*flow[i], flow[i]->frame.w, sized[i]);
        heights[i] = flow[i]->frame.h;
      }
    }
  }

  double start = 0, between = 0;
  // Only what the growing children left over is used to justify.
  justifyOffsets(s.justify, free, flow.size(), start, between);
  double y = innerTop(s) + start;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& child = *flow[i];
    child.frame.x = innerLeft(s) + crossOffset(crossAlignOf(box, child), innerWidth, child.frame.w);
    child.frame.y = y;
    y += heights[i] + s.gap + between;
  }
  return sum;
}

// ---- Rows ----

struct RowItem {
  Box* box;
  double basis, min, max;
};

// The basis is the width an item has before free space is shared; min and max bound that sharing.
RowItem rowItem(Box& child, double innerWidth) {
  const Style& s = child.style;
  RowItem item{&child, 0, s.minWidth, s.maxWidth};
  if (s.width) {
    item.basis = clampWidth(s, *s.width);
    item.min = item.max = item.basis;  // a fixed width neither grows past nor shrinks below itself
    // With grow set, the width is only a starting point and a lower bound.
    if (s.grow > 0) item.max = s.maxWidth;
  } else if (s.widthPercent) {
    item.basis = clampWidth(s, *s.widthPercent / 100 * innerWidth);
  } else if (s.grow > 0) {
    item.basis = clampWidth(s, 0);  // growing items share the free space from nothing
  } else {
    item.basis = clampWidth(s, naturalWidth(child));
  }
  return item;
}

// Lays out one line of a row; answers the line's height.
double layoutRowLine(Box& box, std::vector<RowItem>& items, double innerWidth, double lineTop,
                     std::optional<double> lineCross) {
  // Without lineCross the line is as high as its tallest child; with it, children are aligned and
  // stretched to that height. `items` is only read, so a second call starts from the same bases.
  const Style& s = box.style;
  std::vector<double> sizes, weights, mins, maxes;
  double used = items.empty() ? 0 : s.gap * static_cast<double>(items.size() - 1);
  for (const RowItem& item : items) {
    sizes.push_back(item.basis);
    mins.push_back(item.min);
    maxes.push_back(item.max);
    used += item.basis;
  }
  double free = innerWidth - used;
  if (free > 0) {
    for (const RowItem& item : items) weights.push_back(item.box->style.grow);
    free = distribute(sizes, weights, mins, maxes, free);
  } else if (free < 0) {
    // Unlike in a column, any item with shrink gives way, down to its minimum. With 30 too much,
    // items of 200 and 100 with equal shrink lose 20 and 10.
    for (std::size_t i = 0; i < items.size(); ++i) weights.push_back(items[i].box->style.shrink * sizes[i]);
    free = distribute(sizes, weights, mins, maxes, free);
  }

  double lineHeight = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Widths must be settled first, since the height of wrapped text follows from them.
    layoutBox(*items[i].box, sizes[i], std::nullopt);
    lineHeight = std::max(lineHeight, items[i].box->frame.h);
  }
  const double cross = lineCross.value_or(lineHeight);

  double start = 0, between = 0;
  justifyOffsets(s.justify, free, items.size(), start, between);
  double x = innerLeft(s) + start;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Box& child = *items[i].box;
    const Align align = crossAlignOf(box, child);
    // The line's height is known only after all items were laid out, so stretched ones need a
    // second layout. A set height is left alone.
    if (align == Align::Stretch && !child.style.height && child.frame.h != cross) {
      layoutBox(child, sizes[i], clampHeight(child.style, cross));
    }
    child.frame.x = x;
    child.frame.y = lineTop + crossOffset(align, cross, child.frame.h);
    x += sizes[i] + s.gap + between;
  }
  return cross;
}

// Answers the height of the children's lines.
double layoutRowChildren(Box& box, double innerWidth, double contentHeight, std::optional<double> fixedOuter,
                         double& outerHeight) {
  const Style& s = box.style;
  std::vector<Box*> flow = flowChildren(box);
  // Starts with one empty line, so back() is valid and a row without children takes the
  // single-line path.
  std::vector<std::vector<RowItem>> lines(1);
  double lineWidth = 0;
  for (Box* child : flow) {
    RowItem item = rowItem(*child, innerWidth);
    // A growing item has a basis near zero and would hardly ever cause a wrap, so here its natural
    // width counts, up to the inner width.
    if (s.wrap) item.basis = std::max(item.basis, std::min(naturalWidth(*child), innerWidth));
    const double needed = lines.back().empty() ? item.basis : lineWidth + s.gap + item.basis;
    // With 300 inside, a gap of 10 and items of 120, the line reaches 120, then 250; the third
    // would need 380 and starts a new line. The first item of a line is placed even if it is too
    // wide, and the small tolerance keeps rounding from forcing a wrap.
    if (s.wrap && !lines.back().empty() && needed > innerWidth + 1e-6) {
      lines.emplace_back();
      lineWidth = item.basis;
    } else {
      lineWidth = needed;
    }
    lines.back().push_back(item);
  }

  if (lines.size() == 1) {
    // One line: its height follows the box when the box's height is fixed.
    double lineHeight = layoutRowLine(box, lines[0], innerWidth, innerTop(s), std::nullopt);
    const double natural = std::max(contentHeight, lineHeight) + extraHeight(s);
    outerHeight = clampHeight(s, fixedOuter.value_or(natural));
    const double innerHeight = outerHeight - extraHeight(s);
    // Laid out again once the box's real height is known, so that children center, end or stretch
    // within the box and not just within the line.
    if (innerHeight != lineHeight && !flow.empty()) layoutRowLine(box, lines[0], innerWidth, innerTop(s), innerHeight);
    return lineHeight;
  }

  double y = innerTop(s);
  double total = 0;
  // Several lines keep their own heights from the top down; spare height in the box is not shared
  // among them.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double h = layoutRowLine(box, lines[i], innerWidth, y, std::nullopt);
    y += h + rowGapOf(s);
    total += h + (i + 1 < lines.size() ? rowGapOf(s) : 0);
  }
  outerHeight = clampHeight(s, fixedOuter.value_or(std::max(contentHeight, total) + extraHeight(s)));
  return total;
}

// ---- Grids ----

double layoutGridChildren(Box& box, double innerWidth, double contentHeight, std::optional<double> fixedOuter,
                          double& outerHeight) {
  const Style& s = box.style;
  int columns = s.gridColumns;
  if (columns <= 0) {
    // Each column brings one gap except the last, hence the gap added to the inner width. With 320
    // inside, a gap of 10 and a minimum of 100, 330 / 110 gives 3 columns, and the cells come out
    // 100 wide.
    columns = std::max(1, static_cast<int>(std::floor((innerWidth + s.gap) / (s.gridMinColumn + s.gap))));
  }
  const double cell = (innerWidth - s.gap * (columns - 1)) / columns;
  std::vector<Box*> flow = flowChildren(box);
  double y = innerTop(s);
  double total = 0;
  std::size_t i = 0;
  while (i < flow.size()) {
    // Fill one grid row.
    std::vector<Box*> rowBoxes;
    std::vector<int> spans;
    int used = 0;
    while (i < flow.size()) {
      // A span wider than the grid is cut to its columns, so each box fits in a row and the outer
      // loop moves on.
      const int span = std::clamp(flow[i]->style.gridSpan, 1, columns);
      // A box that doesn't fit starts the next row and leaves cells empty: in 3 columns, two boxes
      // of span 2 take two rows.
      if (used > 0 && used + span > columns) break;
      rowBoxes.push_back(flow[i]);
      spans.push_back(span);
      used += span;
      ++i;
    }
    double rowHeight = 0;
    for (std::size_t k = 0; k < rowBoxes.size(); ++k) {
      // A spanning box also covers the gaps between its cells: span 2 with cells of 100 and a gap
      // of 10 is 210 wide.
      layoutBox(*rowBoxes[k], cell * spans[k] + s.gap * (spans[k] - 1), std::nullopt);
      rowHeight = std::max(rowHeight, rowBoxes[k]->frame.h);
    }
    double x = innerLeft(s);
    for (std::size_t k = 0; k < rowBoxes.size(); ++k) {
      Box& child = *rowBoxes[k];
      const Align align = crossAlignOf(box, child);
      if (align == Align::Stretch && !child.style.height && child.frame.h != rowHeight) {
        layoutBox(child, child.frame.w, clampHeight(child.style, rowHeight));
      }
      child.frame.x = x;
      child.frame.y = y + crossOffset(align, rowHeight, child.frame.h);
      x += child.frame.w + s.gap;
    }
    // The gap goes before every row but the first. The test on y catches earlier rows of height 0,
    // which leave the total at 0 though y has moved on by the gap.
    if (total > 0 || y > innerTop(s)) total += rowGapOf(s);
    total += rowHeight;
    y += rowHeight + rowGapOf(s);
  }
  outerHeight = clampHeight(s, fixedOuter.value_or(std::max(contentHeight, total) + extraHeight(s)));
  return total;
}

// ---- Absolute boxes ----

void layoutAbsolute(Box& parent) {
  // Needs the parent's final frame. Percentages and offsets count from its border box, not from
  // inside its padding.
  for (Box& child : parent.children) {
    if (!child.style.absolute) continue;
    const Style& s = child.style;
    double w;
    if (s.width) w = clampWidth(s, *s.width);
    else if (s.widthPercent) w = clampWidth(s, *s.widthPercent / 100 * parent.frame.w);
    else if (s.left && s.right) w = clampWidth(s, parent.frame.w - *s.left - *s.right);
    else w = clampWidth(s, naturalWidth(child));
    std::optional<double> h;
    if (s.top && s.bottom && !s.height) h = clampHeight(s, parent.frame.h - *s.top - *s.bottom);
    layoutBox(child, w, h);
    // Left wins over right, and with neither the child sits at 0. The right and bottom cases need
    // the child's size, so they come after its layout: 40 high with bottom 10 in a parent of 300
    // lands at 250.
    child.frame.x = s.left ? *s.left : s.right ? parent.frame.w - *s.right - child.frame.w : 0;
    child.frame.y = s.top ? *s.top : s.bottom ? parent.frame.h - *s.bottom - child.frame.h : 0;
  }
}

// `width` is the outer width and is expected to be clamped by the caller. `definiteHeight` is an
// outer height too and counts only if the style sets none. Calling it again replaces the sizes
// from before, which the second passes above rely on.
void layoutBox(Box& box, double width, std::optional<double> definiteHeight) {
  const Style& s = box.style;
  box.frame.w = std::max(0.0, width);
  const double innerWidth = std::max(0.0, box.frame.w - extraWidth(s));
  const double ownContent = contentHeightAt(box, innerWidth);
  std::optional<double> fixedOuter = s.height ? std::optional<double>(*s.height) : definiteHeight;

  double outer = 0;
  double childrenHeight = 0;
  // Grid settings take precedence over the direction.
  if (s.gridColumns > 0 || s.gridMinColumn > 0) {
    childrenHeight = layoutGridChildren(box, innerWidth, ownContent, fixedOuter, outer);
  } else if (s.direction == Direction::Row) {
    childrenHeight = layoutRowChildren(box, innerWidth, ownContent, fixedOuter, outer);
  } else {
    childrenHeight = layoutColumnChildren(box, innerWidth, ownContent, fixedOuter, outer);
  }
  box.frame.h = std::max(0.0, outer);
  // May exceed the frame: children of 600 with 20 of padding and border give 620 even in a box
  // fixed at 200.
  box.contentHeight = std::max(ownContent, childrenHeight) + extraHeight(s);
  // Comes last because bottom offsets need frame.h.
  layoutAbsolute(box);
}

// The box is moved before its children, which then add its finished position: offsets 10 and 5
// under an origin of 100 become 110 and 115. It may run only once per layout, or origins would be
// added twice.
void toWindow(Box& box, double originX, double originY) {
  box.frame.x += originX;
  box.frame.y += originY;
  for (Box& child : box.children) toWindow(child, box.frame.x, box.frame.y);
}

}  // namespace

// The outer width the box would take with unlimited room. A percentage is ignored, as it depends
// on the parent's width.
double naturalWidth(Box& box) {
  const Style& s = box.style;
  if (s.width) return clampWidth(s, *s.width);
  const double inner = std::max(contentNaturalWidth(box), childrenNaturalWidth(box));
  return clampWidth(s, inner + extraWidth(s));
}

void layout(Box& tree, double width, double height) {
  const Style& s = tree.style;
  double w = width;
  if (s.width) w = *s.width;
  else if (s.widthPercent) w = *s.widthPercent / 100 * width;
  w = clampWidth(s, w);
  // A root without a height of its own gets the window's height, within its limits.
  layoutBox(tree, w, clampHeight(s, s.height.value_or(height)));
  // With a window of 560, a root 200 wide and right 20 starts at 340.
  tree.frame.x = s.left.value_or(s.right ? width - *s.right - tree.frame.w : 0);
  tree.frame.y = s.top.value_or(s.bottom ? height - *s.bottom - tree.frame.h : 0);
  // The root's frame is already in window coordinates, so only its children are shifted.
  for (Box& child : tree.children) toWindow(child, tree.frame.x, tree.frame.y);
}

}  // namespace sproutle::kit
