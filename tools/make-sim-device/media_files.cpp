// Small real media files for simulated devices: WAV tones, JPEG and PNG pictures, MJPEG videos.
#include "sim_device_builder.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace simdev {

namespace {

// Generates playable media in memory and returns each file as a string of bytes. Scene paints an
// RGB picture from a seed; MakeJpeg and MakePng encode one such picture, and MakeAvi encodes one
// per frame and wraps the JPEG data in a RIFF container. MakeWav computes its samples directly and
// shares the little-endian helpers with MakeAvi. Nothing is kept between calls, so the same
// arguments give the same pixels and samples each time.
constexpr double kPi = 3.14159265358979323846;

// Appends the lowest bytes of v, least significant first, as RIFF files need: 8000 in 4 bytes
// becomes 40 1F 00 00 in hex.
void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads exactly four characters, so a tag must have that length, with trailing spaces where
// needed, as in "fmt ".
void PutTag(std::string& out, const char* tag) {
    out.append(tag, 4);
}

// Overwrites four bytes already in the string. It serves the size fields that are written as 0
// first and known only after their content.
void SetLe32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A repeatable pseudo-random sequence, so that a seed always gives the same file.
struct Rng {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped.
        return state >> 8;
    }
    // Both ends are included: 0 gives 0.0 and 0xFFFF gives exactly 1.0.
    double Unit() { return (Next() & 0xFFFF) / 65535.0; }
};

struct Rgb {
    double r, g, b;
};

// Returns a at t = 0 and b at t = 1. t is not clamped, so values outside that range extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Converts hue, saturation and value to RGB, with the hue as a fraction of a full turn.
Rgb Hue(double h, double s, double v) {
    // Wraps the hue and splits it into six sectors, so callers may add offsets freely: 1.25
    // becomes 0.25, then 1.5, which is sector 1 with f = 0.5. The hue must not be negative.
    h = std::fmod(h, 1.0) * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// A landscape: a sky gradient, a sun, two rows of hills and a lake. `bands` > 0 flattens the
// colours into steps, which PNG compresses far better than a smooth gradient.
std::vector<unsigned char> Scene(int width, int height, uint32_t seed, int bands, int frame = 0) {
    // All random values are drawn here in a fixed order and do not depend on the frame. Frames of
    // one seed thus share the same scenery, and adding or moving a draw changes every picture.
    Rng rng{seed * 2654435761u + 17};
    const double hue = rng.Unit();
    const Rgb sky_top = Hue(hue, 0.55, 0.55), sky_low = Hue(hue + 0.08, 0.35, 0.98);
    const Rgb sun = Hue(hue + 0.12, 0.5, 1.0);
    const Rgb hill_far = Hue(hue + 0.35, 0.45, 0.55), hill_near = Hue(hue + 0.30, 0.65, 0.35);
    const Rgb water = Hue(hue + 0.55, 0.5, 0.6);
    // The only use of the frame number: the sun moves right by a sixtieth of the width per frame,
    // about one pixel at a width of 64.
    const double sun_x = (0.2 + 0.6 * rng.Unit()) * width + frame * width / 60.0;
    const double sun_y = (0.15 + 0.2 * rng.Unit()) * height;
    const double sun_r = (0.06 + 0.05 * rng.Unit()) * std::min(width, height);
    const double f1 = 2 + 4 * rng.Unit(), f2 = 5 + 6 * rng.Unit(), ph = 6.28 * rng.Unit();
    const double horizon = (0.55 + 0.15 * rng.Unit()) * height;
    // The shore lies between the horizon and the bottom edge, so the lake covers the lower part of
    // the near hills.
    const double lake = horizon + (0.15 + 0.1 * rng.Unit()) * (height - horizon);

    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 3);
    auto quant = [bands](double c) {
        // Clamping comes first because a mix can leave the range 0 to 1, and the cast needs a
        // value that fits a byte. With 24 bands, 0.51 is rounded to 12/24 and becomes 128; without
        // bands it becomes 130.
        c = std::clamp(c, 0.0, 1.0);
        if (bands > 0) c = std::round(c * bands) / bands;
        return static_cast<unsigned char>(c * 255 + 0.5);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // The layers are painted back to front, each replacing the one before, so the order of
            // these tests matters. Below the horizon this mix runs past its end colour, but the
            // near hills or the lake cover those rows.
            Rgb c = Mix(sky_top, sky_low, static_cast<double>(y) / horizon);
            const double dx = x - sun_x, dy = y - sun_y;
            const double d = std::sqrt(dx * dx + dy * dy);
            // A solid disc, then a halo that fades into the sky between 1 and 1.6 times the
            // radius.
            if (d < sun_r)
                c = sun;
            else if (d < sun_r * 1.6)
                c = Mix(sun, c, (d - sun_r) / (sun_r * 0.6));
            // y grows downwards, so a ridge is a line above the horizon and a pixel belongs to the
            // hill when its y is larger. The sines shape the ridges across the width.
            const double far = horizon - height * (0.12 + 0.06 * std::sin(u * f1 + ph));
            const double near = horizon - height * (0.04 + 0.04 * std::sin(u * f2 + ph * 2));
            if (y > far) c = Mix(hill_far, hill_near, 0.3 * (y - far) / (height - far));
            if (y > near) c = hill_near;
            if (y > lake) c = Mix(water, sky_low, 0.3 + 0.1 * std::sin(y * 0.05 + u * 6));
            // Three bytes per pixel, rows from top to bottom without padding; both encoders step
            // through the rows on this layout.
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            px[at] = quant(c.r);
            px[at + 1] = quant(c.g);
            px[at + 2] = quant(c.b);
        }
    }
    return px;
}

std::string EncodeJpeg(int width, int height, const std::vector<unsigned char>& rgb, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory and enlarges it as needed; the caller
    // has to free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so it must be set before this call, and the
    // quality must come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const although the encoder just reads the pixels, hence
        // the cast. jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row =
            const_cast<unsigned char*>(&rgb[static_cast<size_t>(cinfo.next_scanline) * width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last data and sets buffer and size to their final values, so the copy
    // below must come after it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    // Destroying the compressor does not release the output buffer, which came from malloc.
    free(buffer);
    return out;
}

// Write callback for libpng: the I/O pointer is the output string given to png_set_write_fn.
void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

}  // namespace

std::string MakeWav(uint32_t ms, double frequency_hz) {
    constexpr uint32_t kRate = 8000;
    // The product is formed in 64 bits because ms * 8000 would overflow 32 bits from about 537
    // seconds on.
    const uint32_t samples = static_cast<uint32_t>(uint64_t{ms} * kRate / 1000);
    std::string out;
    out.reserve(44 + samples * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 44 bytes of headers minus 8 gives 36, plus
    // the samples.
    PutLe(out, 36 + samples * 2, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // Length of the format block. Its fields follow in fixed order: format, channels, sample rate,
    // bytes per second, bytes per sample frame and bits per sample.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, samples * 2, 4);
    // A short tune of notes around the frequency, each with a soft attack and decay.
    static constexpr double kSteps[] = {1.0, 1.25, 1.5, 1.3333, 1.125, 1.5, 2.0, 1.0};
    // A quarter of a second, 2000 samples, so the eight steps repeat after two seconds. A file of
    // 200 ms ends within the first note.
    const uint32_t note = kRate / 4;
    for (uint32_t i = 0; i < samples; ++i) {
        const double f = frequency_hz * kSteps[(i / note) % 8];
        const double t = static_cast<double>(i % note) / note;
        // The volume rises over the first twentieth of a note and falls to 0 at its end, which
        // avoids clicks between notes. The peak stays below 0.45 * 1.3 = 0.585, so the clamp below
        // is not reached.
        const double env = std::min(1.0, t * 20) * (1.0 - t) * 0.45;
        const double s =
            env * (std::sin(2 * kPi * f * i / kRate) + 0.3 * std::sin(4 * kPi * f * i / kRate));
        // Going through int16_t gives negative samples their two's-complement bits, of which PutLe
        // writes the low two bytes.
        PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0, 1.0) * 32000)),
              2);
    }
    return out;
}

std::string MakeJpeg(int width, int height, uint32_t seed) {
    return EncodeJpeg(width, height, Scene(width, height, seed, 0), 85);
}

std::string MakePng(int width, int height, uint32_t seed) {
    // The 24 bands cut each colour channel to 25 levels, which keeps the lossless file small.
    const auto rgb = Scene(width, height, seed, 24);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw std::runtime_error("cannot start a PNG");
    // libpng reports an error by jumping back to this point with a nonzero value. The jump target
    // must therefore be set before the first call that can fail while encoding, and the cleanup
    // here covers them all.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG");
    }
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    // The header chunks must be written before the first row and the end chunk after the last one.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string MakeAvi(int width, int height, int frames, uint32_t seed) {
    constexpr uint32_t kFps = 10;
    std::vector<std::string> jpegs;
    uint32_t largest = 0;
    for (int i = 0; i < frames; ++i) {
        // Same seed with a rising frame number, so just the sun moves. The largest frame is
        // recorded because the headers below need it for the buffer size and data rate.
        jpegs.push_back(EncodeJpeg(width, height, Scene(width, height, seed, 0, i), 70));
        largest = std::max<uint32_t>(largest, jpegs.back().size());
    }

    std::string out;
    PutTag(out, "RIFF");
    // The total size is not known yet; its position is kept and the 0 is replaced at the end.
    const size_t riff_size_at = out.size();
    PutLe(out, 0, 4);
    PutTag(out, "AVI ");

    PutTag(out, "LIST");
    // Size of the whole header list, 192 bytes: the list type, the main header with its 8-byte
    // chunk head, the nested stream list, and the stream header and format with theirs. Adding or
    // removing a field below means changing these sums.
    PutLe(out, 4 + 8 + 56 + 8 + 4 + 8 + 56 + 8 + 40, 4);
    PutTag(out, "hdrl");
    PutTag(out, "avih");
    PutLe(out, 56, 4);
    PutLe(out, 1000000 / kFps, 4);  // microseconds per frame
    PutLe(out, largest * kFps, 4);  // max bytes per second
    PutLe(out, 0, 4);               // padding granularity
    PutLe(out, 0x10, 4);            // AVIF_HASINDEX
    PutLe(out, frames, 4);
    PutLe(out, 0, 4);        // initial frames
    PutLe(out, 1, 4);        // streams
    PutLe(out, largest, 4);  // suggested buffer size
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);

    PutTag(out, "LIST");
    // Size of the nested stream list, 116 bytes, which is part of the sum above.
    PutLe(out, 4 + 8 + 56 + 8 + 40, 4);
    PutTag(out, "strl");
    PutTag(out, "strh");
    PutLe(out, 56, 4);
    PutTag(out, "vids");
    PutTag(out, "MJPG");
    PutLe(out, 0, 4);     // flags
    PutLe(out, 0, 2);     // priority
    PutLe(out, 0, 2);     // language
    PutLe(out, 0, 4);     // initial frames
    // Rate divided by scale is the frame rate, here 10 / 1. It must agree with the 100,000
    // microseconds per frame in the main header.
    PutLe(out, 1, 4);     // scale
    PutLe(out, kFps, 4);  // rate
    PutLe(out, 0, 4);     // start
    PutLe(out, frames, 4);
    PutLe(out, largest, 4);
    PutLe(out, 0xFFFFFFFF, 4);  // quality: default
    PutLe(out, 0, 4);           // sample size
    PutLe(out, 0, 2);
    PutLe(out, 0, 2);
    PutLe(out, width, 2);
    PutLe(out, height, 2);
    PutTag(out, "strf");
    PutLe(out, 40, 4);
    // The format block begins with its own size, so 40 appears twice: once as chunk length and
    // once as the first field.
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutTag(out, "MJPG");
    PutLe(out, width * height * 3, 4);
    for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);

    PutTag(out, "LIST");
    const size_t movi_size_at = out.size();
    PutLe(out, 0, 4);
    // Taken before the "movi" tag because both the list size and the index offsets count from that
    // tag.
    const size_t movi_start = out.size();
    PutTag(out, "movi");
    std::vector<std::pair<uint32_t, uint32_t>> index;
    for (const auto& j : jpegs) {
        // Recorded before the chunk head is appended, so the offset points at the "00dc" tag. The
        // first frame gets 4, just after the "movi" tag.
        index.emplace_back(static_cast<uint32_t>(out.size() - movi_start),
                           static_cast<uint32_t>(j.size()));
        PutTag(out, "00dc");
        PutLe(out, j.size(), 4);
        out += j;
        // RIFF chunks start at even positions. The padding byte is not counted in the size of the
        // chunk, but it does count towards the size of the enclosing list.
        if (j.size() % 2) out.push_back('\0');
    }
    SetLe32(out, movi_size_at, static_cast<uint32_t>(out.size() - movi_start));

    PutTag(out, "idx1");
    // Each index entry takes 16 bytes: tag, flags, offset and size.
    PutLe(out, index.size() * 16, 4);
    for (const auto& [offset, size] : index) {
        PutTag(out, "00dc");
        PutLe(out, 0x10, 4);  // key frame
        PutLe(out, offset, 4);
        PutLe(out, size, 4);
    }
    // Excludes the "RIFF" tag and the size field itself, 8 bytes in all.
    SetLe32(out, riff_size_at, static_cast<uint32_t>(out.size() - 8));
    return out;
}

}  // namespace simdev
