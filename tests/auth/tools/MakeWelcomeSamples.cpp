// Makes the six sample designs of the welcome screen's carousel: a mock screenshot of a post (drawn here
// with QPainter, so the project owns every pixel) placed on a background and styled with frame, corner
// radius and shadow, then rendered by DesignRenderer exactly as the editor would export it. The output
// is committed under src/ui/assets/welcome/; run this again only when the samples should change:
//   cmake --build <build> --target vellumo_make_welcome_samples
//   <build>/tests/auth/vellumo_make_welcome_samples src/ui/assets/welcome
#include "render/Design.h"
#include "render/DesignRenderer.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace vellumo;

namespace {

// The family that font() gives to each shot's text. main() overwrites it with the name the loaded
// font files report, so the fonts must be loaded before the first shot is drawn.
QString family = QStringLiteral("Lato");

// Sizes are pixels rather than points, so text keeps its proportion to the hard-coded boxes
// whatever resolution the platform reports. A fractional size is cut down to a whole number.
QFont font(double pixels, int weight = QFont::Normal)
{
    QFont f(family);
    f.setPixelSize(int(pixels));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QImage canvas(int width, int height, QColor fill = Qt::white)
{
    // A new QImage holds undefined pixels, so the fill is needed even where a shot paints over
    // nearly everything.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Alignment starts at the top of the box, not at the baseline. Text that does not fit is cut off
// at the box, because Qt::TextDontClip is not among the flags. Flags given by a caller replace the
// default completely, so the centred and right-aligned calls also lose word wrap and must fit on
// one line. The pen stays set to the text colour afterwards.
void text(QPainter &p, const QRectF &box, const QString &s, const QFont &f, const QColor &color,
          int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
{
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, flags, s);
}

void avatar(QPainter &p, const QPointF &centre, double r, QColor a, QColor b)
{
    // The gradient runs diagonally across the square around the circle, from a at the top left to
    // b at the bottom right.
    QLinearGradient g(centre - QPointF(r, r), centre + QPointF(r, r));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
    // A head and shoulders in white.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre + QPointF(0, -r * 0.18), r * 0.32, r * 0.32);
    QPainterPath body;
    // The shoulders reach 0.62r + 0.42r = 1.04r below the centre, slightly outside the circle.
    // Intersecting them with the same circle trims them to its edge.
    body.addEllipse(centre + QPointF(0, r * 0.62), r * 0.58, r * 0.42);
    QPainterPath clip;
    clip.addEllipse(centre, r, r);
    p.drawPath(body.intersected(clip));
}

// A landscape "photo": sky, sun, two ranges of hills.
void landscape(QPainter &p, const QRectF &r, QColor sky1, QColor sky2, QColor hill1, QColor hill2)
{
    // The clip keeps the scene inside r, and the matching restore() removes it again. Without that
    // pair, whatever a shot draws after its photo would be cut off at the photo's edge.
    p.save();
    QPainterPath clip;
    clip.addRect(r);
    p.setClipPath(clip);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, sky1);
    sky.setColorAt(1, sky2);
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 214, 235));
    // Both radii come from the width, so the sun stays round in a tall rectangle. For the 900 x
    // 720 photo at (0, 120) the centre is (612, 393.6) and the radius 81.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.68, r.top() + r.height() * 0.38), r.width() * 0.09,
                  r.width() * 0.09);
    // The far range is painted first and the near one, which sits lower, covers its foot. Swapping
    // the order would hide part of the near range.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        const double base = r.top() + r.height() * (layer == 0 ? 0.62 : 0.74);
        hills.moveTo(r.left(), r.bottom());
        // Forty steps give 41 points, so the ridge touches both the left and the right edge. The
        // two bottom corners added before and after the loop turn the line into a closed area.
        for (int i = 0; i <= 40; ++i) {
            const double x = r.left() + r.width() * i / 40.0;
            // The ridge swings 8% of the height around its base, so the far one stays between 0.54
            // and 0.70 of the height and the near one between 0.66 and 0.82. Adding layer shifts
            // the near wave by one radian, which, with its different wave count, keeps the two
            // ridges from running in parallel.
            const double y =
                base - std::sin(i / 40.0 * M_PI * (layer == 0 ? 2.2 : 3.1) + layer) * r.height() * 0.08;
            hills.lineTo(x, y);
        }
        hills.lineTo(r.right(), r.bottom());
        hills.closeSubpath();
        p.setBrush(layer == 0 ? hill1 : hill2);
        p.drawPath(hills);
    }
    p.restore();
}

void heart(QPainter &p, const QPointF &c, double s, const QColor &color, bool filled)
{
    // The outline starts at the lower tip, climbs the left lobe to the notch and mirrors back down
    // the right one. s is a scale, not the width: with c = (60, 900) and s = 34 the tip lies at y
    // = 911.9 and the notch at y = 889.8.
    QPainterPath path;
    path.moveTo(c + QPointF(0, s * 0.35));
    path.cubicTo(c + QPointF(-s * 0.9, -s * 0.25), c + QPointF(-s * 0.35, -s * 0.85),
                 c + QPointF(0, -s * 0.3));
    path.cubicTo(c + QPointF(s * 0.35, -s * 0.85), c + QPointF(s * 0.9, -s * 0.25), c + QPointF(0, s * 0.35));
    p.setBrush(filled ? QBrush(color) : Qt::NoBrush);
    p.setPen(filled ? Qt::NoPen : QPen(color, s * 0.12));
    p.drawPath(path);
}

void star(QPainter &p, const QPointF &c, double r, const QColor &color)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten points lie 36 degrees apart, alternating between the outer radius and 0.45 of it.
        // Since y grows downwards, the start angle of -90 degrees points the first tip up. With r
        // = 26 the inner corners lie 11.7 pixels from the centre.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

const QColor ink(20, 23, 26);
const QColor grey(101, 119, 134);

// Positions here, as in the other shots, are absolute pixels for this canvas size, so a different
// size means moving the contents too. The message has to wrap to lines that end above the divider
// at y = 380, because its box reaches down to 440 and would not cut it off there.
QImage twitterShot()
{
    QImage image = canvas(1200, 560);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    avatar(p, {96, 100}, 48, QColor(0x6A, 0x5A, 0xE0), QColor(0x00, 0xA6, 0xFF));
    text(p, {168, 58, 900, 40}, QStringLiteral("Ada Lovelace"), font(32, QFont::Bold), ink);
    text(p, {168, 100, 900, 40}, QStringLiteral("@ada_codes · 2h"), font(28), grey);
    text(p, {48, 180, 1100, 260},
         QStringLiteral("Shipped the new analytics engine today. Six months of work, 40% faster "
                        "queries and not a single late-night rollback. Proud of this team!"),
         font(38), ink);
    p.fillRect(QRectF(48, 380, 1104, 2), QColor(230, 236, 240));
    const QStringList counts{QStringLiteral("128"), QStringLiteral("1.2K"), QStringLiteral("8.4K")};
    for (int i = 0; i < 3; ++i) {
        // The counters start at x = 60, 360 and 660. The last one gets a filled heart and a label
        // in the same pink, the other two a grey outline.
        const double x = 60 + i * 300;
        if (i == 2)
            heart(p, {x + 20, 450}, 26, QColor(0xF9, 0x18, 0x80), true);
        else {
            // Pen and brush are both set because text() leaves its own pen behind and avatar() its
            // brush, which would otherwise fill the outline.
            p.setPen(QPen(grey, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(x, 432, 40, 34), 10, 10);
        }
        text(p, {x + 60, 430, 200, 40}, counts[i], font(28), i == 2 ? QColor(0xF9, 0x18, 0x80) : grey);
    }
    text(p, {48, 496, 1100, 40}, QStringLiteral("9:41 AM · Dec 15, 2026 · 52.8K Views"), font(26), grey);
    return image;
}

QImage reachShot()
{
    QImage image = canvas(1200, 760);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    text(p, {56, 44, 1000, 50}, QStringLiteral("Post reach"), font(40, QFont::Bold), ink);
    text(p, {56, 100, 1000, 40}, QStringLiteral("Last 7 days"), font(28), grey);
    text(p, {56, 150, 1000, 90}, QStringLiteral("48,213"), font(76, QFont::Bold), QColor(0x18, 0x77, 0xF2));
    text(p, {390, 186, 600, 40}, QStringLiteral("▲ 32% vs. previous week"), font(30),
         QColor(0x31, 0xA2, 0x4C));
    const double values[] = {0.35, 0.48, 0.42, 0.66, 0.58, 0.81, 0.97};
    const QStringList days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int i = 0; i < 7; ++i) {
        // Each value is a share of a full bar height of 360. The bars stand on y = 660, so the top
        // is 660 - h: 0.35 gives a height of 126 with its top at 534, and 0.97 gives 349.2 with
        // its top at 310.8, still clear of the headline figures.
        const double h = values[i] * 360;
        const QRectF bar(80 + i * 152, 660 - h, 96, h);
        // The gradient is built per bar, so short and tall bars alike show the whole colour range.
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, QColor(0x18, 0x77, 0xF2));
        g.setColorAt(1, QColor(0x7F, 0xB6, 0xFF));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(bar, 12, 12);
        // The label box extends 10 pixels beyond the bar on both sides, which centres the day
        // under it with some room to spare.
        text(p, {bar.left() - 10, 676, bar.width() + 20, 40}, days[i], font(26), grey,
             Qt::AlignHCenter | Qt::AlignTop);
    }
    return image;
}

QImage instaShot()
{
    QImage image = canvas(900, 1100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    avatar(p, {62, 60}, 34, QColor(0xF7, 0x70, 0x62), QColor(0xFE, 0x51, 0x96));
    text(p, {112, 40, 700, 40}, QStringLiteral("wanderlust.ada"), font(30, QFont::Bold), ink);
    landscape(p, {0, 120, 900, 720}, QColor(0xFF, 0xB3, 0x8A), QColor(0xFF, 0xE0, 0xC2),
              QColor(0x9B, 0x5D, 0x73), QColor(0x5B, 0x3A, 0x5E));
    heart(p, {60, 900}, 34, QColor(0xED, 0x49, 0x56), true);
    // The filled heart leaves no pen and a red brush. Without these two lines the bubble and the
    // plane would be solid red shapes with no outline.
    p.setPen(QPen(ink, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(150, 896), 26, 24);
    QPainterPath plane;
    plane.moveTo(215, 874);
    plane.lineTo(265, 896);
    plane.lineTo(215, 918);
    plane.lineTo(225, 896);
    plane.closeSubpath();
    p.drawPath(plane);
    text(p, {36, 950, 840, 40}, QStringLiteral("1,284 likes"), font(30, QFont::Bold), ink);
    text(p, {36, 996, 840, 80}, QStringLiteral("Golden hour over the valley. Worth every step of the climb."),
         font(28), ink);
    return image;
}

QImage profileShot()
{
    QImage image = canvas(900, 1000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient ring(QPointF(130, 140), 90);
    ring.setColorAt(0, QColor(0xFE, 0xDA, 0x75));
    ring.setColorAt(0.5, QColor(0xD6, 0x29, 0x76));
    ring.setColorAt(1, QColor(0x4F, 0x5B, 0xD5));
    // The 8 pixel pen on a radius of 92 covers 88 to 96, leaving a white gap of 8 pixels around
    // the avatar of radius 80. The ring comes first, while the painter still has no brush; after
    // avatar() the leftover brush would tint the picture.
    p.setPen(QPen(QBrush(ring), 8));
    p.drawEllipse(QPointF(130, 140), 92, 92);
    avatar(p, {130, 140}, 80, QColor(0x4F, 0x5B, 0xD5), QColor(0xD6, 0x29, 0x76));
    const QStringList numbers{"248", "12.4k", "310"};
    const QStringList labels{"posts", "followers", "following"};
    for (int i = 0; i < 3; ++i) {
        // The columns start at x = 280, 480 and 680. The value is written as 280.0 because a
        // braced QRectF refuses an int computed at run time as a narrowing conversion.
        text(p, {280.0 + i * 200, 90, 200, 50}, numbers[i], font(40, QFont::Bold), ink,
             Qt::AlignHCenter | Qt::AlignTop);
        text(p, {280.0 + i * 200, 142, 200, 40}, labels[i], font(26), grey, Qt::AlignHCenter | Qt::AlignTop);
    }
    text(p, {40, 260, 820, 40}, QStringLiteral("Ada · Travel & light"), font(30, QFont::Bold), ink);
    text(p, {40, 302, 820, 80},
         QStringLiteral("Chasing sunrises on three continents. New story every Friday."), font(28), ink);
    // Each pair colours one tile: the first is the top of the sky and the second the bottom. The
    // hills reuse the pair, darkened and in reverse order, so a tile keeps to one palette.
    const QColor tiles[6][2] = {{QColor(0xF7, 0x70, 0x62), QColor(0xFE, 0x51, 0x96)},
                                {QColor(0x43, 0xE9, 0x7B), QColor(0x38, 0xF9, 0xD7)},
                                {QColor(0x66, 0x7E, 0xEA), QColor(0x76, 0x4B, 0xA2)},
                                {QColor(0xFA, 0xD9, 0x61), QColor(0xF7, 0x6B, 0x1C)},
                                {QColor(0x30, 0xCF, 0xD0), QColor(0x33, 0x08, 0x67)},
                                {QColor(0xFF, 0x9A, 0x9E), QColor(0xFA, 0xD0, 0xC4)}};
    for (int i = 0; i < 6; ++i) {
        // The remainder picks the column and the integer division the row: tile 4 is column 1, row
        // 1, at (302, 712). Steps of 302 and 292 leave gaps of 6 pixels, the last column ends
        // exactly at 900 and the last row at 998 of 1000.
        const QRectF tile(i % 3 * 302, 420 + i / 3 * 292, 296, 286);
        landscape(p, tile, tiles[i][0], tiles[i][1], tiles[i][1].darker(140), tiles[i][0].darker(160));
    }
    return image;
}

QImage reviewShot()
{
    QImage image = canvas(1200, 540);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    avatar(p, {96, 96}, 46, QColor(0xEB, 0xBB, 0xA7), QColor(0x8E, 0x7C, 0xE8));
    text(p, {168, 52, 900, 44}, QStringLiteral("Grace Hopper recommends Tarnwell Coffee"),
         font(32, QFont::Bold), ink);
    text(p, {168, 98, 900, 40}, QStringLiteral("3 days ago · Public"), font(26), grey);
    for (int i = 0; i < 5; ++i)
        star(p, {80.0 + i * 62, 200}, 26, QColor(0xF7, 0xB9, 0x28));
    // The text must wrap to lines that end above the divider at y = 430, since its box runs on to
    // 510.
    text(p, {48, 250, 1100, 260},
         QStringLiteral("Best flat white in town and the friendliest baristas. They remembered my order on "
                        "the second visit. The almond croissant is a must."),
         font(36), ink);
    p.fillRect(QRectF(48, 430, 1104, 2), QColor(228, 230, 235));
    heart(p, {64, 478}, 22, QColor(0x18, 0x77, 0xF2), true);
    text(p, {96, 460, 500, 40}, QStringLiteral("214"), font(28), grey);
    // The box ends at 700 + 452 = 1152, the right end of the divider, so the right-aligned count
    // lines up with it.
    text(p, {700, 460, 452, 40}, QStringLiteral("18 comments"), font(28), grey,
         Qt::AlignRight | Qt::AlignTop);
    return image;
}

QImage tiktokShot()
{
    QImage image = canvas(640, 1136, QColor(12, 12, 16));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scene fills the whole canvas, so it has to be painted before the captions and icons.
    landscape(p, {0, 0, 640, 1136}, QColor(0x1F, 0x1C, 0x5C), QColor(0xE9, 0x5E, 0x8B),
              QColor(0x3A, 0x1F, 0x5C), QColor(0x14, 0x0F, 0x2E));
    text(p, {0, 60, 640, 40}, QStringLiteral("Following   |   For You"), font(28, QFont::Bold), Qt::white,
         Qt::AlignHCenter | Qt::AlignTop);
    // Centre of the icon column at the right edge. Its labels use boxes 120 wide starting at x -
    // 60, so they are centred under the icons and end at 630 of 640.
    const double x = 570;
    avatar(p, {x, 560}, 36, QColor(0x25, 0xF4, 0xEE), QColor(0xFE, 0x2C, 0x55));
    heart(p, {x, 670}, 36, Qt::white, true);
    text(p, {x - 60, 700, 120, 36}, QStringLiteral("98.1K"), font(24, QFont::Bold), Qt::white,
         Qt::AlignHCenter | Qt::AlignTop);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x, 790), 30, 26);
    text(p, {x - 60, 826, 120, 36}, QStringLiteral("1,024"), font(24, QFont::Bold), Qt::white,
         Qt::AlignHCenter | Qt::AlignTop);
    text(p, {32, 930, 500, 40}, QStringLiteral("@ada.dances"), font(30, QFont::Bold), Qt::white);
    text(p, {32, 974, 500, 80}, QStringLiteral("Night drive playlist on repeat #citylights"), font(26),
         Qt::white);
    text(p, {32, 1060, 560, 40}, QStringLiteral("♫ original sound - ada.dances"), font(24), Qt::white);
    return image;
}

// Canvas, frame and shadow are the same for all samples; only the shot and the gradient with its
// two end points vary. Fields not set here keep the defaults of Design.
Design sample(const QImage &shot, const QList<QColor> &gradient, QPointF begin, QPointF end)
{
    Design d;
    d.media = shot;
    // Taken from the image itself, so the stated size always agrees with the picture.
    d.mediaSize = shot.size();
    d.hasMedia = true;
    d.canvasSize = QSizeF(1280, 800);
    d.mediaScale = 84;
    d.mediaRadius = 30;
    d.mediaBorderWidth = 12;
    d.mediaBorderColor = QColor(255, 255, 255, 140);
    d.shadowOpacity = 35;
    d.shadowBlur = 30;
    d.shadowDistance = 14;
    d.backgroundType = QStringLiteral("gradient");
    d.gradientType = QStringLiteral("linear");
    d.linearGradient = LinearGradientSpec{gradient, begin, end};
    d.watermarkVisible = false;
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QGuiApplication, which picks its platform while being constructed. With it
    // the program runs on a machine without a display, and a value already in the environment is
    // replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application exists, because QGuiApplication takes the options it knows out
    // of argc and argv. Wrong usage returns 2, a failed write 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // VELLUMO_SOURCE_DIR has to be a string literal supplied by the build, as it is joined with
    // the path while compiling.
    const QString fonts = QStringLiteral(VELLUMO_SOURCE_DIR "/src/ui/assets/fonts/");
    for (const char *file : {"Lato-Regular.ttf", "Lato-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(fonts + QLatin1String(file));
        // A file that cannot be loaded gives a negative id and is passed over without a message:
        // family keeps its value and Qt substitutes another font if that one is not installed. The
        // samples would then look different, yet the program still succeeds.
        if (id >= 0)
            family = QFontDatabase::applicationFontFamilies(id).value(0, family);
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The result is not checked here; a folder that could not be created shows up as a failed save
    // of the first picture.
    QDir().mkpath(out.path());

    // Gradient ends as corners measured from the centre, from -1 to 1 with y growing downwards, so
    // the bottom left is (-1, 1).
    const QPointF bottomLeft(-1, 1), topRight(1, -1), topLeft(-1, -1), bottomRight(1, 1);
    struct Sample {
        const char *name;
        // Held as a function so that a shot is drawn only when the loop reaches it, and is not
        // kept after its turn.
        std::function<QImage()> shot;
        QList<QColor> gradient;
        QPointF begin, end;
    };
    // The name becomes the PNG's file name, so changing one leaves the old picture in the folder
    // beside the new one.
    const Sample samples[] = {
        {"twitter", twitterShot, {QColor(0x4F, 0xAC, 0xFE), QColor(0x00, 0xF2, 0xFE)}, bottomLeft, topRight},
        {"fb-reach", reachShot, {QColor(0x66, 0x7E, 0xEA), QColor(0x76, 0x4B, 0xA2)}, topLeft, bottomRight},
        {"insta", instaShot, {QColor(0xFA, 0xD9, 0x61), QColor(0xF7, 0x6B, 0x1C)}, bottomLeft, topRight},
        {"instaprofile",
         profileShot,
         {QColor(0xA1, 0x8C, 0xD1), QColor(0xFB, 0xC2, 0xEB)},
         topLeft,
         bottomRight},
        {"fb-review", reviewShot, {QColor(0x43, 0xE9, 0x7B), QColor(0x38, 0xF9, 0xD7)}, bottomLeft, topRight},
        {"tiktok", tiktokShot, {QColor(0x25, 0xF4, 0xEE), QColor(0xFE, 0x2C, 0x55)}, topLeft, bottomRight},
    };
    DesignRenderer renderer;
    for (const Sample &s : samples) {
        const QImage picture = renderer.renderCanvas(sample(s.shot(), s.gradient, s.begin, s.end), 0.75);
        const QString path = out.filePath(QLatin1String(s.name) + QStringLiteral(".png"));
        // RGB32 drops the alpha channel, so the file is opaque. PNG is lossless, and a low quality
        // number only asks for stronger compression. The first failure ends the run, leaving the
        // pictures already written in place.
        if (!picture.convertToFormat(QImage::Format_RGB32).save(path, "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    }
    return 0;
}
