#pragma once
// Picture files read back by each format's own library (libpng, libjpeg, giflib, libtiff) and, for
// Windows bitmaps, by the file layout itself: size and 0xRRGGBB pixels, top row first.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <setjmp.h>
#include <tiffio.h>

namespace picture_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

inline bool ReadPng(const std::string& path, Picture* out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return false;
    out->width = int(image.width);
    out->height = int(image.height);
    out->rgb.resize(size_t(out->width) * size_t(out->height));
    for (size_t i = 0; i < out->rgb.size(); ++i)
        out->rgb[i] = (uint32_t(bytes[3 * i]) << 16) | (uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

inline bool ReadJpeg(const std::string& path, Picture* out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->rgb.resize(size_t(out->width) * size_t(out->height));
    std::vector<JSAMPLE> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out->width; ++x)
            out->rgb[size_t(y) * size_t(out->width) + size_t(x)] =
                (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return true;
}

inline bool ReadGif(const std::string& path, Picture* out)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (ok) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        ok = map != nullptr && image.ImageDesc.Left == 0 && image.ImageDesc.Top == 0;
        if (ok) {
            out->width = image.ImageDesc.Width;
            out->height = image.ImageDesc.Height;
            out->rgb.resize(size_t(out->width) * size_t(out->height));
            for (size_t i = 0; i < out->rgb.size(); ++i) {
                const GifColorType c = map->Colors[image.RasterBits[i] % map->ColorCount];
                out->rgb[i] = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

inline bool ReadTiff(const std::string& path, Picture* out)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(size_t(w) * size_t(h));
    const bool ok = w > 0 && h > 0 && TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    if (!ok)
        return false;
    out->width = int(w);
    out->height = int(h);
    out->rgb.resize(raster.size());
    for (size_t i = 0; i < raster.size(); ++i)
        out->rgb[i] = (TIFFGetR(raster[i]) << 16) | (TIFFGetG(raster[i]) << 8) | TIFFGetB(raster[i]);
    return true;
}

// An uncompressed 24- or 32-bit Windows bitmap file, bottom row first in the file.
inline bool ReadBmp(const std::string& path, Picture* out)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (u16(28) != 24 && u16(28) != 32) ||
        (u32(30) != 0 && u32(30) != 3))
        return false;
    const size_t bytesPerPixel = u16(28) / 8;
    const uint32_t offset = u32(10);
    const int w = int(u32(18)), h = int(int32_t(u32(22)));
    if (w <= 0 || h <= 0)
        return false;
    const size_t stride = (size_t(w) * bytesPerPixel + 3) & ~size_t(3);
    if (b.size() < offset + stride * size_t(h))
        return false;
    out->width = w;
    out->height = h;
    out->rgb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &b[offset + stride * size_t(h - 1 - y)];
        for (int x = 0; x < w; ++x)
            out->rgb[size_t(y) * size_t(w) + size_t(x)] = (uint32_t(row[bytesPerPixel * x + 2]) << 16) |
                                                          (uint32_t(row[bytesPerPixel * x + 1]) << 8) |
                                                          row[bytesPerPixel * x];
    }
    return true;
}

// By the picture format number of the automation methods: 1 BMP, 2 JPEG, 3 GIF, 4 TIFF, 5 PNG.
inline bool ReadByFormat(int format, const std::string& path, Picture* out)
{
    switch (format) {
    case 1:
        return ReadBmp(path, out);
    case 2:
        return ReadJpeg(path, out);
    case 3:
        return ReadGif(path, out);
    case 4:
        return ReadTiff(path, out);
    case 5:
        return ReadPng(path, out);
    }
    return false;
}

} // namespace picture_test
