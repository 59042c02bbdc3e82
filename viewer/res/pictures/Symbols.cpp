/*
 * Draws small one-colour symbols as vector shapes with cairo. DrawSymbol maps a 24-unit grid onto
 * the requested square, and Draw picks the function for the symbol, which paints opaque coverage
 * into a temporary alpha-only group; that group then becomes the mask through which the real
 * colour is laid. Thanks to the group, a symbol can cut holes without erasing what already lies on
 * the target. The symbol functions share the context's operator, pen and matrix, so order matters:
 * after Cut, drawing removes coverage until the operator is set back or the state restored.
 */
#include "res/pictures/Symbols.h"

#include "res/pictures/Canvas.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace pictures {

namespace {

constexpr double kGrid = 24.0;
constexpr double kStroke = 2.2;

using Points = std::initializer_list<std::pair<double, double>>;

// Leaves a closed path on the context without painting it, so a caller can both stroke and fill
// the same outline, as Warning does.
void Shape(cairo_t* cr, Points points)
{
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void FillShape(cairo_t* cr, Points points)
{
    Shape(cr, points);
    cairo_fill(cr);
}

// The path stays open, so the ends take the line cap and the corners the line join that the caller
// has set beforehand; only the width is set here.
void StrokeLine(cairo_t* cr, Points points, double width = kStroke)
{
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void FillRounded(cairo_t* cr, double x, double y, double w, double h, double r)
{
    RoundedRect(cr, x, y, w, h, r);
    cairo_fill(cr);
}

void FillCircle(cairo_t* cr, double x, double y, double r)
{
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Cut-outs: what is drawn after this is taken away from the symbol.
void Cut(cairo_t* cr)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
}

// Flips a symbol left to right: x becomes 24 - x, so the tip of Fast at 21.5 lands on 2.5. The
// translation must come before the negative scale, or the result would fall outside the grid.
void Mirrored(cairo_t* cr, void (*draw)(cairo_t*))
{
    cairo_save(cr);
    cairo_translate(cr, kGrid, 0);
    cairo_scale(cr, -1, 1);
    draw(cr);
    cairo_restore(cr);
}

void Play(cairo_t* cr)
{
    FillShape(cr, {{7, 4}, {7, 20}, {20, 12}});
}
void Pause(cairo_t* cr)
{
    FillRounded(cr, 6, 4.5, 4.5, 15, 1);
    FillRounded(cr, 13.5, 4.5, 4.5, 15, 1);
}
void Stop(cairo_t* cr)
{
    FillRounded(cr, 5.5, 5.5, 13, 13, 2);
}
void Fast(cairo_t* cr)
{
    FillShape(cr, {{2.5, 6}, {2.5, 18}, {12, 12}});
    FillShape(cr, {{12, 6}, {12, 18}, {21.5, 12}});
}
void Next(cairo_t* cr)
{
    FillShape(cr, {{2, 6.5}, {2, 17.5}, {10, 12}});
    FillShape(cr, {{10, 6.5}, {10, 17.5}, {18, 12}});
    FillRounded(cr, 18.5, 6.5, 2.8, 11, 0.8);
}
void StepForward(cairo_t* cr)
{
    FillShape(cr, {{5.5, 5}, {5.5, 19}, {15.5, 12}});
    FillRounded(cr, 16, 5, 3, 14, 0.8);
}

void Save(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeLine(cr, {{12, 3.5}, {12, 14}});
    StrokeLine(cr, {{7.5, 10}, {12, 14.5}, {16.5, 10}});
    StrokeLine(cr, {{4, 14.5}, {4, 20}, {20, 20}, {20, 14.5}});
}

void Snapshot(cairo_t* cr)
{
    FillRounded(cr, 2.5, 7, 19, 13.5, 2.5);
    FillShape(cr, {{8, 7.5}, {9.5, 4.5}, {14.5, 4.5}, {16, 7.5}});
    // The lens is a cleared disc of radius 4.6 with a solid one of radius 2.6 painted back inside
    // it, which leaves a ring 2 units wide. The operator has to return to OVER in between, or the
    // inner disc would only clear again.
    Cut(cr);
    FillCircle(cr, 12, 13.5, 4.6);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    FillCircle(cr, 12, 13.5, 2.6);
    Cut(cr);
    FillCircle(cr, 18.2, 9.6, 0.9);
}

void Open(cairo_t* cr)
{
    FillShape(cr, {{2.5, 5}, {9, 5}, {11, 7.5}, {20.5, 7.5}, {20.5, 10}, {2.5, 10}});
    FillShape(cr, {{2.5, 11.5}, {21.5, 11.5}, {19.5, 20}, {2.5, 20}});
}

void Tools(cairo_t* cr)
{
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 12, 12);
        // Each of the 8 teeth is the same upright bar turned by a further 45 degrees about the
        // centre. It reaches from radius 10.5 in to 5.5, so the disc of radius 7.6 overlaps its
        // foot and leaves no gap.
        cairo_rotate(cr, i * 2 * M_PI / kTeeth);
        FillRounded(cr, -2, -10.5, 4, 5, 0.8);
        cairo_restore(cr);
    }
    FillCircle(cr, 12, 12, 7.6);
    Cut(cr);
    FillCircle(cr, 12, 12, 3.2);
}

void Delete(cairo_t* cr)
{
    FillRounded(cr, 3.5, 5, 17, 2.4, 1);
    cairo_set_line_width(cr, 1.8);
    RoundedRect(cr, 9, 2.5, 6, 3.5, 1);
    cairo_stroke(cr);
    FillShape(cr, {{5.5, 9}, {18.5, 9}, {17.2, 21}, {6.8, 21}});
    Cut(cr);
    for (double x : {9.3, 12.0, 14.7})
        StrokeLine(cr, {{x, 11.5}, {x, 18.5}}, 1.3);
}

// Shared by Lock and Unlock, which draw the shackle first. The operator is set back to OVER at the
// end, so a caller may go on painting.
void PadlockBody(cairo_t* cr)
{
    FillRounded(cr, 4.5, 10.5, 15, 11, 2);
    Cut(cr);
    FillCircle(cr, 12, 15, 1.8);
    FillShape(cr, {{11.2, 15.5}, {12.8, 15.5}, {13.3, 19}, {10.7, 19}});
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Lock(cairo_t* cr)
{
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, 8, 11);
    cairo_line_to(cr, 8, 7.5);
    // With y pointing down, the angles from pi to 2 pi run over the top of the circle. The arc
    // joins the current point, so both legs and the bow form one stroke.
    cairo_arc(cr, 12, 7.5, 4, M_PI, 2 * M_PI);
    cairo_line_to(cr, 16, 11);
    cairo_stroke(cr);
    PadlockBody(cr);
}

void Unlock(cairo_t* cr)
{
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, 8, 11);
    // The bow sits 2 units higher than in Lock, and the right leg stops at y 7, short of the
    // body's top edge at 10.5; the left leg still reaches into the body.
    cairo_line_to(cr, 8, 5.5);
    cairo_arc(cr, 12, 5.5, 4, M_PI, 2 * M_PI);
    cairo_line_to(cr, 16, 7);
    cairo_stroke(cr);
    PadlockBody(cr);
}

void GSensor(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeLine(cr, {{3, 3.5}, {3, 20.5}, {21, 20.5}}, 1.8);
    cairo_move_to(cr, 5, 12);
    // A sine wave that fades to the right: at x 7.5 the curve is near its first crest at about y
    // 7, at x 13 near its trough at about 15.4. Steps of 0.5 are exact in binary, so the last
    // point at 21 is reached.
    for (double x = 5; x <= 21; x += 0.5)
        cairo_line_to(cr, x, 12 - 6 * std::sin((x - 5) * M_PI / 5.3) * std::exp(-(x - 5) / 14));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void MapPin(cairo_t* cr)
{
    cairo_move_to(cr, 12, 22);
    // The arc runs clockwise over the top, and cairo links the tip at (12, 22) to its start;
    // closing the path adds the other straight side.
    cairo_arc(cr, 12, 9.5, 7, M_PI * 0.8, M_PI * 2.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    Cut(cr);
    FillCircle(cr, 12, 9.5, 2.8);
}

void Repair(cairo_t* cr)
{
    // The tool is drawn upright about the origin and turned 45 degrees, which puts its head at the
    // upper right. The matrix is left changed, since DrawSymbol restores it.
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, M_PI / 4);
    FillRounded(cr, -2, -2, 4, 13.5, 2);
    FillCircle(cr, 0, -6, 5.6);
    Cut(cr);
    FillRounded(cr, -2, -13, 4, 7, 0.6);
}

void Globe(cairo_t* cr)
{
    cairo_set_line_width(cr, 1.8);
    cairo_arc(cr, 12, 12, 8.8, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_scale(cr, 0.45, 1);
    cairo_arc(cr, 0, 0, 8.8, 0, 2 * M_PI);
    // The matrix is restored before the stroke because the path keeps its squeezed shape while the
    // pen follows the current matrix. Stroking earlier would thin the ellipse's line at its sides.
    cairo_restore(cr);
    cairo_stroke(cr);
    StrokeLine(cr, {{3.2, 12}, {20.8, 12}}, 1.6);
    StrokeLine(cr, {{5, 7.5}, {19, 7.5}}, 1.4);
    StrokeLine(cr, {{5, 16.5}, {19, 16.5}}, 1.4);
}

void Sheet(cairo_t* cr)
{
    FillRounded(cr, 4, 3, 16, 18, 2);
    Cut(cr);
    for (double y : {7.0, 11.5, 16.0})
        for (double x : {6.0, 12.5})
            cairo_rectangle(cr, x, y, 5.5, 3.2);
    cairo_fill(cr);
}

// Here (x, y) is a point inside the head, with the tip 4 units further along the angle; 0 points
// right and pi left.
void ArrowHead(cairo_t* cr, double x, double y, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    FillShape(cr, {{4, 0}, {-2.5, -4}, {-2.5, 4}});
    cairo_restore(cr);
}

void Rotate(cairo_t* cr)
{
    cairo_set_line_width(cr, 2.3);
    cairo_arc(cr, 12, 12.5, 7.5, M_PI * 0.05, M_PI * 1.55);
    cairo_stroke(cr);
    ArrowHead(cr, 12.5, 5, 0);
}

void Repeat(cairo_t* cr)
{
    cairo_set_line_width(cr, 2.2);
    RoundedRect(cr, 3.5, 6.5, 17, 11, 4);
    cairo_stroke(cr);
    Cut(cr);
    cairo_rectangle(cr, 12.5, 4, 3, 5);
    cairo_rectangle(cr, 8.5, 15, 3, 5);
    cairo_fill(cr);
    // Back to painting, or the two arrowheads would be erased instead of drawn.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    ArrowHead(cr, 14.5, 6.5, 0);
    ArrowHead(cr, 9.5, 17.5, M_PI);
}

void Close(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, {{6.5, 6.5}, {17.5, 17.5}});
    StrokeLine(cr, {{17.5, 6.5}, {6.5, 17.5}});
}

void Minimise(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, {{6.5, 15.5}, {17.5, 15.5}});
}

void Enlarge(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeLine(cr, {{4.5, 9.5}, {4.5, 4.5}, {9.5, 4.5}});
    StrokeLine(cr, {{14.5, 4.5}, {19.5, 4.5}, {19.5, 9.5}});
    StrokeLine(cr, {{19.5, 14.5}, {19.5, 19.5}, {14.5, 19.5}});
    StrokeLine(cr, {{9.5, 19.5}, {4.5, 19.5}, {4.5, 14.5}});
}

void Shrink(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The strokes end at the same points as in Enlarge, but each corner is turned inwards, from
    // 4.5 to 9.5 or from 19.5 to 14.5.
    StrokeLine(cr, {{4.5, 9.5}, {9.5, 9.5}, {9.5, 4.5}});
    StrokeLine(cr, {{14.5, 4.5}, {14.5, 9.5}, {19.5, 9.5}});
    StrokeLine(cr, {{19.5, 14.5}, {14.5, 14.5}, {14.5, 19.5}});
    StrokeLine(cr, {{9.5, 19.5}, {9.5, 14.5}, {4.5, 14.5}});
}

// A screen with the part a view size fills.
void ViewSize(cairo_t* cr, double fraction)
{
    cairo_set_line_width(cr, 1.8);
    RoundedRect(cr, 2.5, 4.5, 19, 15, 1.5);
    cairo_stroke(cr);
    // The filled part keeps its top left corner at (5, 7) and grows right and down: 0.7 gives 9.8
    // by 7 units, 1.0 the full 14 by 10.
    FillRounded(cr, 5, 7, 14 * fraction, 10 * fraction, 0.8);
}
void ViewLarge(cairo_t* cr)
{
    ViewSize(cr, 1.0);
}
void ViewMedium(cairo_t* cr)
{
    ViewSize(cr, 0.7);
}
void ViewSmall(cairo_t* cr)
{
    ViewSize(cr, 0.45);
}

void Dock(cairo_t* cr)
{
    cairo_set_line_width(cr, 1.8);
    RoundedRect(cr, 3, 4, 18, 16, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 3, 4, 18, 4);
    cairo_fill(cr);
    FillRounded(cr, 11, 12.5, 7, 5, 0.8);
}

void Speaker(cairo_t* cr)
{
    FillShape(cr, {{2.5, 9}, {7, 9}, {12.5, 4}, {12.5, 20}, {7, 15}, {2.5, 15}});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 12.5, 12, 4.5, -M_PI / 4, M_PI / 4);
    cairo_stroke(cr);
    // The stroke before this has emptied the path, so the outer wave is not joined to the inner
    // one.
    cairo_arc(cr, 12.5, 12, 8.5, -M_PI / 4, M_PI / 4);
    cairo_stroke(cr);
}

void Film(cairo_t* cr)
{
    FillRounded(cr, 3, 3, 18, 18, 2);
    Cut(cr);
    // Gives four holes on each side, at y 5, 9, 13 and 17.
    for (double y = 5; y < 19; y += 4) {
        cairo_rectangle(cr, 4.5, y, 2.2, 2.2);
        cairo_rectangle(cr, 17.3, y, 2.2, 2.2);
    }
    cairo_fill(cr);
    FillShape(cr, {{10, 8.5}, {10, 15.5}, {15, 12}});
}

void Warning(cairo_t* cr)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Shape(cr, {{12, 2.5}, {22, 20.5}, {2, 20.5}});
    cairo_set_line_width(cr, 1.5);
    // The stroke rounds the corners and widens the triangle by 0.75 units; it must preserve the
    // path, which the fill then uses.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    Cut(cr);
    FillRounded(cr, 10.9, 8, 2.2, 7, 1);
    FillCircle(cr, 12, 17.6, 1.3);
}

void SdCard(cairo_t* cr)
{
    FillShape(cr, {{5, 4}, {15, 4}, {19, 8}, {19, 21}, {5, 21}});
    Cut(cr);
    for (double x : {7.5, 10.5, 13.5})
        cairo_rectangle(cr, x, 5.5, 1.8, 4);
    cairo_fill(cr);
}

void Check(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeLine(cr, {{5, 12.5}, {10, 17.5}, {19, 7}}, 3);
}

void Draw(cairo_t* cr, Symbol symbol)
{
    // Every enumerator has its case and there is no default, so a compiler that warns about
    // switches can point out a newly added symbol. Rewind, Last and StepBack reuse their forward
    // counterparts.
    switch (symbol) {
    case Symbol::Play: return Play(cr);
    case Symbol::Pause: return Pause(cr);
    case Symbol::Stop: return Stop(cr);
    case Symbol::Fast: return Fast(cr);
    case Symbol::Rewind: return Mirrored(cr, Fast);
    case Symbol::Next: return Next(cr);
    case Symbol::Last: return Mirrored(cr, Next);
    case Symbol::StepForward: return StepForward(cr);
    case Symbol::StepBack: return Mirrored(cr, StepForward);
    case Symbol::Save: return Save(cr);
    case Symbol::Snapshot: return Snapshot(cr);
    case Symbol::Open: return Open(cr);
    case Symbol::Tools: return Tools(cr);
    case Symbol::Delete: return Delete(cr);
    case Symbol::Lock: return Lock(cr);
    case Symbol::Unlock: return Unlock(cr);
    case Symbol::GSensor: return GSensor(cr);
    case Symbol::MapPin: return MapPin(cr);
    case Symbol::Repair: return Repair(cr);
    case Symbol::Globe: return Globe(cr);
    case Symbol::Sheet: return Sheet(cr);
    case Symbol::Rotate: return Rotate(cr);
    case Symbol::Repeat: return Repeat(cr);
    case Symbol::Close: return Close(cr);
    case Symbol::Minimise: return Minimise(cr);
    case Symbol::Enlarge: return Enlarge(cr);
    case Symbol::Shrink: return Shrink(cr);
    case Symbol::ViewLarge: return ViewLarge(cr);
    case Symbol::ViewMedium: return ViewMedium(cr);
    case Symbol::ViewSmall: return ViewSmall(cr);
    case Symbol::Dock: return Dock(cr);
    case Symbol::Speaker: return Speaker(cr);
    case Symbol::Film: return Film(cr);
    case Symbol::Warning: return Warning(cr);
    case Symbol::SdCard: return SdCard(cr);
    case Symbol::Check: return Check(cr);
    }
}

}  // namespace

// With size 48 and cx 100, the grid's left edge lies at 76 and a unit spans 2, so the tip of Play
// at x 20 lands on 116. The size must not be zero, as cairo rejects a scale of zero and puts the
// context into an error state.
void DrawSymbol(cairo_t* cr, Symbol symbol, double cx, double cy, double size, uint32_t rgb, double alpha)
{
    cairo_save(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / kGrid, size / kGrid);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_save(cr);
    Draw(cr, symbol);
    cairo_restore(cr);
    // Popping also brings back the state from before the push, so the grid's matrix is gone and
    // the mask is laid in the caller's coordinates. The pattern belongs to this function and is
    // destroyed after use.
    cairo_pattern_t* shape = cairo_pop_group(cr);
    SetColor(cr, rgb, alpha);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
}

}  // namespace pictures
