#pragma once

#include "Design.h"

#include <QImage>

#include <initializer_list>

namespace vellumo {

// The 4 x 5 colour matrix arithmetic shared by the photo filters and the renderer: folding a recipe of
// matrices into one and applying a matrix to the pixels of an image.
namespace ColorMatrices {

// Whether every entry equals the identity's, so that applying it can be skipped.
bool isIdentity(const ColorMatrix &matrix);

// result x step, both extended to 5 x 5 by the row 0, 0, 0, 0, 1; the running result stays on the left,
// so a pixel passes through `step` first.
ColorMatrix multiply(const ColorMatrix &result, const ColorMatrix &step);

// The fold of a recipe: the first step, multiplied on the right by each further one. No steps: identity.
ColorMatrix fold(std::initializer_list<ColorMatrix> steps);

// Applies the matrix to one straight (not premultiplied) ARGB colour; channels are rounded and clamped
// to 0..255.
QRgb applyToColor(const ColorMatrix &matrix, QRgb straight);

// Applies the matrix in place to every pixel. The matrix works on un-premultiplied channels, so
// premultiplied pixels are divided by their alpha first and multiplied again afterwards. The image is
// converted to Format_ARGB32_Premultiplied if it has another format.
void apply(QImage &image, const ColorMatrix &matrix);

// The vector code paths `apply` chooses between at run time, named so that tests and benchmarks can hold
// them against each other: every path gives the same bytes for every image and matrix, and only the
// time differs. Nothing else should need these.
namespace detail {
enum class Path {
    Best, // what `apply` uses: AVX2 where the processor has it, else SSE2 (or the portable code)
    Sse2, // four opaque pixels per step, translucent ones one at a time: the reference the others match
    Avx2  // eight pixels per step, translucent ones too
};
// Whether `path` was built for this architecture and this processor runs it.
bool available(Path path);
// `apply` through `path`; a path that is not available runs as Best.
void applyWith(QImage &image, const ColorMatrix &matrix, Path path);
} // namespace detail

} // namespace ColorMatrices

} // namespace vellumo
