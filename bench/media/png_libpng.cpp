// The yardstick for the export's PNG writer: plain libpng encoding a picture at a zlib level, with
// libpng's default row filters (every filter tried per row). Reads raw RGBA (width, height and the
// pixels, as png_rawdump writes them) so that the process does little besides encoding; also prints the
// median of its own encode timings.
//   png_libpng IN.rgba OUT.png LEVEL [REPEATS]
//   png_libpng --dump IN.png OUT.rgba
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Raw {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

bool readRaw(const char *path, Raw &raw)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ok = std::fread(&raw.width, 4, 1, f) == 1 && std::fread(&raw.height, 4, 1, f) == 1;
    if (ok) {
        raw.pixels.resize(size_t(raw.width) * raw.height * 4);
        ok = std::fread(raw.pixels.data(), 1, raw.pixels.size(), f) == raw.pixels.size();
    }
    std::fclose(f);
    return ok;
}

bool encode(const Raw &raw, const char *path, int level)
{
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, raw.width, raw.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < raw.height; ++y)
        png_write_row(png, raw.pixels.data() + size_t(y) * raw.width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

int dump(const char *in, const char *out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, in))
        return 1;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return 1;
    FILE *f = std::fopen(out, "wb");
    if (!f)
        return 1;
    std::fwrite(&image.width, 4, 1, f);
    std::fwrite(&image.height, 4, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--dump") == 0)
        return dump(argv[2], argv[3]);
    if (argc < 4) {
        std::fprintf(stderr, "usage: png_libpng IN.rgba OUT.png LEVEL [REPEATS] | --dump IN.png OUT.rgba\n");
        return 2;
    }
    Raw raw;
    if (!readRaw(argv[1], raw)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const int level = std::atoi(argv[3]);
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!encode(raw, argv[2], level))
            return 1;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    if (repeats > 1)
        std::printf("libpng level %d: median %.1f ms over %d runs\n", level, ms[ms.size() / 2], repeats);
    return 0;
}
