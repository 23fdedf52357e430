// Makes the pictures that ship with the application: the nine built-in background photos with their
// thumbnails, the pictures of the strip's Unsplash and Upload buttons, the demo background and the demo
// screenshot. They are drawn here with QPainter so that the project owns every pixel it ships; the output
// is committed under src/media/assets/ and this program is only run again when the pictures should change:
//   cmake --build <build> --target vellumo_make_media_assets
//   <build>/src/media/vellumo_make_media_assets src/media/assets
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int photoWidth = 1920;
constexpr int photoHeight = 1280;

// One light of a mesh picture. paintBlob scales x and radius by the picture's width and y by its
// height, so a blob is round whatever the picture's shape. On a 1920 x 1280 photo {0.2, 0.3, 0.45}
// is a circle of radius 864 around (384, 384). A blob may reach past the edges; the painter clips
// it.
struct Blob {
    double x, y, radius; // fractions of the width
    QRgb color;
    double alpha;
};

// A soft light: a radial gradient that fades to nothing, so blobs melt into each other.
void paintBlob(QPainter &p, const QSize &size, const Blob &blob)
{
    const QPointF centre(blob.x * size.width(), blob.y * size.height());
    const double r = blob.radius * size.width();
    QRadialGradient g(centre, r);
    // fromRgb ignores the alpha byte of the colour, so 0xFFF3C2 and 0xFFFFF3C2 give the same
    // light; the opacity comes from blob.alpha alone.
    QColor c = QColor::fromRgb(blob.color);
    // Nine stops approximate the curve, as a gradient only blends linearly between stops. With
    // alpha 0.75 the centre has 0.75, the stop halfway out about 0.35 and the last one practically
    // 0.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        // A smooth bell: no visible rim where the gradient ends.
        const double a = blob.alpha * std::pow(std::cos(t * M_PI / 2), 2.2);
        c.setAlphaF(float(a));
        g.setColorAt(t, c);
    }
    // Changes the painter's pen and brush and does not restore them: callers set their own before
    // drawing on.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
}

// Paints a slanted two-colour ground and then the blobs in list order, later ones over earlier
// ones. Mind the argument order: base comes first but is the colour at the far end of the
// gradient, while top is the one at the upper left corner.
QImage meshPhoto(QRgb base, QRgb top, const std::vector<Blob> &blobs)
{
    // Without an alpha channel the picture stays opaque however many translucent blobs are laid
    // over it, which suits the JPEG files it ends up in.
    QImage img(photoWidth, photoHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The axis runs from the corner to (576, 1280), so the ground is tilted a little instead of
    // lying in level stripes.
    QLinearGradient bg(0, 0, photoWidth * 0.3, photoHeight);
    bg.setColorAt(0, QColor::fromRgb(top));
    bg.setColorAt(1, QColor::fromRgb(base));
    p.fillRect(img.rect(), bg);
    for (const Blob &b : blobs)
        paintBlob(p, img.size(), b);
    return img;
}

// Layered waves (dunes, hills, sea): each layer a filled sine band in its own gradient.
QImage wavesPhoto(QRgb sky1, QRgb sky2, const std::vector<std::pair<QRgb, QRgb>> &layers, double amplitude,
                  double phase)
{
    QImage img(photoWidth, photoHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, photoHeight);
    sky.setColorAt(0, QColor::fromRgb(sky1));
    sky.setColorAt(1, QColor::fromRgb(sky2));
    p.fillRect(img.rect(), sky);
    const int n = int(layers.size());
    for (int i = 0; i < n; ++i) {
        // Spreads the layers evenly from below 38 % of the height towards the bottom edge, the
        // rearmost first. Three layers get their middle lines at 53.5, 69 and 84.5 % of the
        // height, that is at y = 684.8, 883.2 and 1081.6. The n + 1 keeps the front layer's middle
        // line above the bottom edge.
        const double baseY = photoHeight * (0.38 + 0.62 * (i + 1) / (n + 1.0));
        // Nearer layers are flatter but have more waves. With amplitude 0.06 the first three reach
        // 76.8, 67.6 and 58.4 pixels. The factor falls by 0.12 a layer and would turn negative
        // from the tenth layer on, flipping the waves.
        const double a = amplitude * photoHeight * (1.0 - 0.12 * i);
        const double freq = 1.6 + 0.45 * i;
        QPainterPath path;
        path.moveTo(0, photoHeight);
        // The step divides photoWidth exactly (1920 / 8 = 240), so the last point falls on the
        // right edge. With a width that is no multiple of 8 the outline would cut down to the
        // corner from a point short of the edge.
        for (int x = 0; x <= photoWidth; x += 8) {
            // The second, smaller sine runs 2.3 times as fast, which breaks up the regular look of
            // a single wave; together they move at most 1.35 * a from baseY. The i terms shift
            // each layer against the one behind, so that their crests do not line up.
            const double t = double(x) / photoWidth;
            const double y = baseY + a * std::sin(t * freq * M_PI + phase + i * 1.7) +
                             0.35 * a * std::sin(t * freq * 2.3 * M_PI + i);
            path.lineTo(x, y);
        }
        // Down to the lower right corner and back to the start at the lower left: each layer is
        // filled to the bottom of the picture, and the next one covers its lower part.
        path.lineTo(photoWidth, photoHeight);
        path.closeSubpath();
        // The first colour of the pair belongs to the crests and the second to the bottom of the
        // picture. Crests above the starting point simply keep the first colour.
        QLinearGradient g(0, baseY - a, photoWidth * 0.2, photoHeight);
        g.setColorAt(0, QColor::fromRgb(layers[size_t(i)].first));
        g.setColorAt(1, QColor::fromRgb(layers[size_t(i)].second));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(path);
    }
    return img;
}

// A finished picture with its base name: main adds ".jpg" for the full size and "-thumb.jpg" for
// the small one, so a name must be unique in the list and fit for a file name.
struct Photo {
    const char *file;
    QImage image;
};

// Draws all nine photos and holds them at once, at about 9.8 MB each (1920 * 1280 * 4 bytes).
// There is no randomness in the drawing: the same numbers give the same shapes on every run.
std::vector<Photo> photos()
{
    std::vector<Photo> list;
    list.push_back({"aurora", meshPhoto(0xFF0B1026, 0xFF101A3A,
                                        {{0.2, 0.3, 0.45, 0xFF2DD4BF, 0.75},
                                         {0.7, 0.25, 0.4, 0xFF8B5CF6, 0.8},
                                         {0.55, 0.85, 0.5, 0xFF3B82F6, 0.6},
                                         {0.95, 0.8, 0.3, 0xFFEC4899, 0.45}})});
    list.push_back(
        {"dunes", wavesPhoto(0xFFFFD3A5, 0xFFFD6585,
                             {{0xFFF9A26C, 0xFFE8505B}, {0xFFD94F70, 0xFF9C3D74}, {0xFF7A2E6E, 0xFF3F1D5C}},
                             0.06, 0.4)});
    list.push_back({"peach-haze", meshPhoto(0xFFFDE2E4, 0xFFFFF1E6,
                                            {{0.15, 0.2, 0.45, 0xFFFFB4A2, 0.8},
                                             {0.8, 0.3, 0.45, 0xFFCDB4DB, 0.8},
                                             {0.45, 0.9, 0.5, 0xFFFFC8DD, 0.7},
                                             {0.9, 0.95, 0.3, 0xFFA2D2FF, 0.6}})});
    list.push_back(
        {"ocean", wavesPhoto(0xFFBDE0FE, 0xFF4EA8DE,
                             {{0xFF48BFE3, 0xFF5390D9}, {0xFF5E60CE, 0xFF4361EE}, {0xFF3A0CA3, 0xFF240046}},
                             0.045, 2.1)});
    // Four layers instead of three, so they lie closer together: their middle lines are at 50.4,
    // 62.8, 75.2 and 87.6 % of the height.
    list.push_back({"forest-mist", wavesPhoto(0xFFE9F5DB, 0xFFB5C99A,
                                              {{0xFF97A97C, 0xFF87986A},
                                               {0xFF718355, 0xFF5A6E45},
                                               {0xFF3F5E3A, 0xFF2D4030},
                                               {0xFF1F2E22, 0xFF131C15}},
                                              0.05, 1.2)});
    list.push_back({"midnight", meshPhoto(0xFF07070F, 0xFF0F0C29,
                                          {{0.8, 0.2, 0.5, 0xFF7B2FF7, 0.7},
                                           {0.2, 0.8, 0.45, 0xFF302B63, 0.9},
                                           {0.5, 0.5, 0.25, 0xFFF107A3, 0.35}})});
    list.push_back({"mint", meshPhoto(0xFFE0FBFC, 0xFFF1FFFA,
                                      {{0.2, 0.75, 0.5, 0xFF98F5E1, 0.85},
                                       {0.75, 0.2, 0.45, 0xFF8EECF5, 0.8},
                                       {0.9, 0.85, 0.35, 0xFFB9FBC0, 0.7}})});
    list.push_back({"coral", meshPhoto(0xFFFF6B6B, 0xFFFF8E72,
                                       {{0.25, 0.25, 0.45, 0xFFFFD166, 0.6},
                                        {0.8, 0.7, 0.5, 0xFFEF476F, 0.75},
                                        {0.1, 0.95, 0.35, 0xFFF78C6B, 0.6}})});
    list.push_back({"graphite", meshPhoto(0xFF16181D, 0xFF2B2F36,
                                          {{0.3, 0.2, 0.55, 0xFF4A5568, 0.6},
                                           {0.85, 0.9, 0.45, 0xFF2D3748, 0.8},
                                           {0.6, 0.45, 0.2, 0xFF718096, 0.25}})});
    return list;
}

// The pictures behind the strip's Unsplash and Upload buttons: a sunlit landscape for the photo search
// and a calm, light mesh for the upload, so the two buttons are told apart at a glance.
QImage unsplashButton()
{
    return wavesPhoto(0xFFFFE5B4, 0xFFFFA07A,
                      {{0xFF6FB1A0, 0xFF4F8A7B}, {0xFF3E6B5F, 0xFF2F5249}, {0xFF1F3A34, 0xFF142621}}, 0.05,
                      0.8);
}

QImage uploadButton()
{
    return meshPhoto(0xFF334155, 0xFF475569,
                     {{0.2, 0.3, 0.5, 0xFF38BDF8, 0.55},
                      {0.8, 0.8, 0.5, 0xFF818CF8, 0.6},
                      {0.9, 0.1, 0.3, 0xFFF0ABFC, 0.4}});
}

QImage demoBackground()
{
    return meshPhoto(0xFF1E1B4B, 0xFF312E81,
                     {{0.15, 0.15, 0.5, 0xFFF472B6, 0.7},
                      {0.85, 0.25, 0.45, 0xFF60A5FA, 0.75},
                      {0.5, 0.95, 0.55, 0xFFA78BFA, 0.7},
                      {0.95, 0.95, 0.3, 0xFF34D399, 0.5}});
}

// A made-up analytics dashboard in a desktop window: the demo screenshot.
QImage demoScreenshot()
{
    // Everything below is placed in pixels for this size. The content area starts at x = 280, 40
    // right of the sidebar, and ends at x = 1560, 40 before the right edge; panels are 24 apart.
    // Changing w or h alone moves some parts and leaves others where they are.
    const int w = 1600, h = 1000;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor(0xF5, 0xF6, 0xFA));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title bar with the three window buttons.
    p.fillRect(QRect(0, 0, w, 44), QColor(0xE9, 0xEB, 0xF0));
    const QRgb dots[] = {0xFFFF5F57, 0xFFFEBC2E, 0xFF28C840};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor::fromRgb(dots[i]));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24 + i * 22, 22), 7, 7);
    }
    // Sizes are in pixels, so the text does not grow or shrink with the screen's resolution. The
    // painter keeps its own copy of the font: every change to this object needs another setFont
    // before it shows.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x55, 0x5B, 0x6E));
    p.drawText(QRect(0, 0, w, 44), Qt::AlignCenter, QStringLiteral("Insights — Weekly overview"));

    // Sidebar.
    p.fillRect(QRect(0, 44, 240, h - 44), QColor(0x1F, 0x23, 0x37));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(28, 70, 200, 40), Qt::AlignVCenter, QStringLiteral("◆ Insights"));
    font.setBold(false);
    font.setPixelSize(16);
    p.setFont(font);
    // The loop counts here and in the tables below are written out, so a new entry also needs its
    // loop's limit raised. The texts are read as Latin-1; characters outside it belong in a
    // QStringLiteral, as in the titles above.
    const char *items[] = {"Overview", "Traffic", "Revenue", "Customers", "Reports", "Settings"};
    for (int i = 0; i < 6; ++i) {
        const QRect row(16, 140 + i * 52, 208, 42);
        // The first entry is shown as the selected page, with a filled pill and white text. The
        // pill switches the pen off, so the pen has to be set again before the text.
        if (i == 0) {
            p.setBrush(QColor(0x6D, 0x5D, 0xFC));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(row, 10, 10);
        }
        p.setPen(i == 0 ? QColor(Qt::white) : QColor(0xA8, 0xAE, 0xC6));
        p.drawText(row.adjusted(16, 0, 0, 0), Qt::AlignVCenter, QString::fromLatin1(items[i]));
    }

    // Cards with figures.
    const struct {
        const char *label, *value, *delta;
        QRgb accent;
    } cards[] = {{"Visitors", "48,213", "+12.4%", 0xFF6D5DFC},
                 {"Revenue", "$92,580", "+8.1%", 0xFF22C55E},
                 {"Orders", "3,847", "+5.6%", 0xFFF59E0B},
                 {"Refunds", "142", "-2.3%", 0xFFEF4444}};
    // What remains after the sidebar, two margins and the three gaps between four cards: (1600 -
    // 240 - 80 - 72) / 4 = 302. The cards start at x = 280, 606, 932 and 1258, and the last ends
    // at 1560 like the panels below.
    const int cardW = (w - 240 - 40 * 2 - 24 * 3) / 4;
    for (int i = 0; i < 4; ++i) {
        const QRect card(240 + 40 + i * (cardW + 24), 80, cardW, 130);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 16, 16);
        p.setBrush(QColor::fromRgb(cards[i].accent));
        p.drawRoundedRect(QRect(card.left() + 20, card.top() + 22, 10, 10), 3, 3);
        font.setPixelSize(15);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QColor(0x6B, 0x72, 0x80));
        p.drawText(card.adjusted(40, 14, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                   QString::fromLatin1(cards[i].label));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x11, 0x18, 0x27));
        p.drawText(card.adjusted(20, 48, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                   QString::fromLatin1(cards[i].value));
        font.setPixelSize(14);
        font.setBold(false);
        p.setFont(font);
        // The sign in the text picks the colour, red for a minus and green for anything else,
        // whatever the figure stands for: "-2.3%" on refunds is red too.
        p.setPen(QColor::fromRgb(cards[i].delta[0] == '-' ? 0xFFEF4444 : 0xFF16A34A));
        p.drawText(card.adjusted(20, 94, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                   QString::fromLatin1(cards[i].delta) + QStringLiteral(" this week"));
    }

    // A line chart of two series.
    const QRect chart(280, 240, 860, 420);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(chart, 16, 16);
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x11, 0x18, 0x27));
    p.drawText(chart.adjusted(24, 18, 0, 0), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Traffic"));
    // The area of the curves inside the panel, with room for the heading above: x from 320 to
    // 1110, y from 310 to 620.
    const QRectF plot = QRectF(chart).adjusted(40, 70, -30, -40);
    p.setPen(QPen(QColor(0xEE, 0xF0, 0xF4), 1));
    // Five lines for four equal steps, the first and last on the edges of the plot.
    for (int i = 0; i <= 4; ++i)
        p.drawLine(QPointF(plot.left(), plot.top() + plot.height() * i / 4),
                   QPointF(plot.right(), plot.top() + plot.height() * i / 4));
    // Builds a curve of 61 points across the plot. v is a height as a fraction of the plot,
    // counted from its bottom, hence the subtraction from plot.bottom(). Nothing clamps it: base
    // plus or minus (amp + 0.06) must stay within 0 and 1. The two calls below keep to 0.27 to
    // 0.83 and 0.14 to 0.56.
    auto series = [&](double phase, double amp, double base) {
        QPainterPath path;
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            const double v = base + amp * std::sin(t * 6.0 + phase) + 0.06 * std::sin(t * 23.0 + phase * 2);
            const QPointF pt(plot.left() + t * plot.width(), plot.bottom() - v * plot.height());
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        return path;
    };
    const QPainterPath a = series(0.3, 0.22, 0.55);
    // The area is a closed copy; the curve itself stays open, or its stroke would also run down
    // the sides and along the bottom of the plot.
    QPainterPath area = a;
    area.lineTo(plot.bottomRight());
    area.lineTo(plot.bottomLeft());
    area.closeSubpath();
    QLinearGradient fill(plot.topLeft(), plot.bottomLeft());
    fill.setColorAt(0, QColor(0x6D, 0x5D, 0xFC, 90));
    fill.setColorAt(1, QColor(0x6D, 0x5D, 0xFC, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(area);
    // drawPath fills an open path as if it were closed, so without this the area's brush would be
    // painted again under both curves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6D, 0x5D, 0xFC), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(a);
    p.setPen(QPen(QColor(0x22, 0xC5, 0x5E), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(series(2.0, 0.15, 0.35));

    // A bar chart and a small list on the right.
    const QRect bars(1164, 240, 396, 420);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(bars, 16, 16);
    p.setFont(font);
    p.setPen(QColor(0x11, 0x18, 0x27));
    p.drawText(bars.adjusted(24, 18, 0, 0), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Sales by day"));
    const double values[] = {0.45, 0.7, 0.55, 0.9, 0.62, 0.38, 0.8};
    for (int i = 0; i < 7; ++i) {
        const double bh = values[i] * 280;
        const QRectF bar(bars.left() + 34 + i * 49, bars.bottom() - 40 - bh, 28, bh);
        // The gradient follows each bar's own height, so every bar shows the full range from light
        // to dark however short it is.
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, QColor(0xA7, 0x8B, 0xFA));
        g.setColorAt(1, QColor(0x6D, 0x5D, 0xFC));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(bar, 8, 8);
    }
    const QRect list(280, 684, 1280, 276);
    // The pen is still off from the last bar, so this panel gets no outline either.
    p.setBrush(Qt::white);
    p.drawRoundedRect(list, 16, 16);
    p.setPen(QColor(0x11, 0x18, 0x27));
    p.drawText(list.adjusted(24, 18, 0, 0), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Recent orders"));
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    const char *rows[] = {"#10482   Ada Park        Pro plan (yearly)     $249.00   Paid",
                          "#10481   Lucas Meyer     Starter plan          $19.00    Paid",
                          "#10480   Sofia Rossi     Team plan (5 seats)   $95.00    Pending",
                          "#10479   Kenji Watanabe  Pro plan (monthly)    $24.00    Paid"};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QColor(0x37, 0x41, 0x51));
        // Rows are 40 high and 48 apart, each with a rule along its lower edge. The last rule is
        // at y = 684 + 110 + 3 * 48 = 938, inside the panel that ends at 960.
        p.drawText(QRect(list.left() + 24, list.top() + 70 + i * 48, list.width() - 48, 40), Qt::AlignVCenter,
                   QString::fromLatin1(rows[i]));
        p.setPen(QPen(QColor(0xEE, 0xF0, 0xF4), 1));
        p.drawLine(list.left() + 24, list.top() + 110 + i * 48, list.right() - 24, list.top() + 110 + i * 48);
    }
    return img;
}

// Writes one picture and reports it on the console. The folder must exist already, as saving does
// not create it. A failure is returned rather than ending the program, so main can go on with the
// other files.
bool save(const QImage &image, const QString &path, const char *format, int quality)
{
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

// The picture the filter strip previews before anything is imported: a small landscape with a warm sky,
// a lake and green hills, so that every filter visibly changes something in it. 100 wide, as the strip
// only ever shows it as a tile.
QImage filterSample()
{
    // Drawn at four times the final width and scaled down at the end, which smooths the edges. The
    // shapes are painted from back to front, each hiding part of the ones before.
    constexpr int w = 400;
    constexpr int h = 250;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0, QColor(0x3A6FD8));
    sky.setColorAt(0.7, QColor(0xF6A96B));
    sky.setColorAt(1, QColor(0xFFD98E));
    p.fillRect(img.rect(), sky);
    paintBlob(p, img.size(), {0.68, 0.5, 0.16, 0xFFF3C2, 0.9});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFF7DA));
    p.drawEllipse(QPointF(w * 0.68, h * 0.5), 22, 22);
    // The ridge passes about the height of the sun's centre, y = 125, and hides its lower half.
    // The shape goes on down to the bottom edge, but the lake painted next covers all of it below
    // y = 155.
    QPainterPath far;
    far.moveTo(0, h * 0.62);
    far.cubicTo(w * 0.2, h * 0.38, w * 0.35, h * 0.5, w * 0.5, h * 0.56);
    far.cubicTo(w * 0.7, h * 0.44, w * 0.85, h * 0.5, w, h * 0.58);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(QColor(0x5E7F9E));
    p.drawPath(far);
    QLinearGradient lake(0, h * 0.62, 0, h);
    lake.setColorAt(0, QColor(0x7FB2E5));
    lake.setColorAt(1, QColor(0x2D5E9A));
    p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), lake);
    // This path and the next are left open: filling closes them with a straight line along the
    // left or right edge.
    QPainterPath near;
    near.moveTo(0, h * 0.7);
    near.cubicTo(w * 0.15, h * 0.6, w * 0.3, h * 0.68, w * 0.45, h * 0.82);
    near.cubicTo(w * 0.5, h * 0.9, w * 0.55, h, w * 0.6, h);
    near.lineTo(0, h);
    p.setBrush(QColor(0x3F8F3A));
    p.drawPath(near);
    QPainterPath right;
    right.moveTo(w, h * 0.66);
    right.cubicTo(w * 0.88, h * 0.7, w * 0.8, h * 0.86, w * 0.74, h);
    right.lineTo(w, h);
    p.setBrush(QColor(0xC2553A));
    p.drawPath(right);
    // Ends the painting before the picture is read for scaling.
    p.end();
    return img.scaledToWidth(100, Qt::SmoothTransformation);
}

int main(int argc, char **argv)
{
    // Must come before the application object, which chooses its platform plugin when it is
    // constructed. With "offscreen" the program runs without a display; a value already in the
    // environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens: the text in the demo screenshot uses the application's font
    // system. It also takes Qt's own options out of argc and argv, so the check below sees only
    // what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vellumo_make_media_assets OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.filePath(QStringLiteral("backgrounds")));
    QDir().mkpath(out.filePath(QStringLiteral("demo")));
    QDir().mkpath(out.filePath(QStringLiteral("filters")));
    QDir().mkpath(out.filePath(QStringLiteral("buttons")));
    bool ok = true;
    for (const Photo &photo : photos()) {
        const QString name = QString::fromLatin1(photo.file);
        // &= does not short-circuit: every save runs even after one has failed, and a single
        // failure is enough to make the exit code 1. Exit code 2 is kept for a missing argument.
        ok &= save(photo.image, out.filePath(QStringLiteral("backgrounds/%1.jpg").arg(name)), "JPG", 88);
        ok &= save(photo.image.scaledToWidth(100, Qt::SmoothTransformation),
                   out.filePath(QStringLiteral("backgrounds/%1-thumb.jpg").arg(name)), "JPG", 85);
    }
    const QImage demoBg = demoBackground();
    ok &= save(demoBg, out.filePath(QStringLiteral("demo/demo-background.jpg")), "JPG", 88);
    ok &= save(demoBg.scaledToWidth(100, Qt::SmoothTransformation),
               out.filePath(QStringLiteral("demo/demo-background-thumb.jpg")), "JPG", 85);
    ok &= save(unsplashButton().scaledToWidth(160, Qt::SmoothTransformation),
               out.filePath(QStringLiteral("buttons/unsplash.jpg")), "JPG", 85);
    ok &= save(uploadButton().scaledToWidth(160, Qt::SmoothTransformation),
               out.filePath(QStringLiteral("buttons/upload.jpg")), "JPG", 85);
    // PNG keeps the small text and thin lines sharp, where JPEG would blur them; -1 leaves the
    // compression at Qt's default.
    ok &= save(demoScreenshot(), out.filePath(QStringLiteral("demo/demo.png")), "PNG", -1);
    ok &= save(filterSample(), out.filePath(QStringLiteral("filters/sample.jpg")), "JPG", 90);
    return ok ? 0 : 1;
}
