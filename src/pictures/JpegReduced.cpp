#include "pictures/JpegReduced.h"

#include <QIODevice>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error through error_exit, whose default ends the
// process; here it jumps back to the call that started the work. The jumps
// cross only libjpeg's C frames and functions of this file whose locals are
// plain values, so no destructor is skipped.
struct ErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr c) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(c->err)->jump, 1);
}
void NoOutput(j_common_ptr) {}
void NoWarning(j_common_ptr, int) {}

std::jmp_buf& JumpOf(j_decompress_ptr c) {
    return reinterpret_cast<ErrorTrap*>(c->err)->jump;
}

// Feeds libjpeg from the device a piece at a time, so that the compressed
// file is not held whole either.
struct DeviceSource {
    jpeg_source_mgr mgr{};
    QIODevice* device = nullptr;
    bool ended = false;
    JOCTET buffer[64 * 1024];
};

DeviceSource* SourceOf(j_decompress_ptr c) {
    return reinterpret_cast<DeviceSource*>(c->src);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr c) {
    DeviceSource* s = SourceOf(c);
    const qint64 n = s->device->read(reinterpret_cast<char*>(s->buffer), qint64(sizeof s->buffer));
    if (n > 0) {
        s->mgr.next_input_byte = s->buffer;
        s->mgr.bytes_in_buffer = size_t(n);
        return TRUE;
    }
    // A file cut short: an end marker lets libjpeg stop, and the picture is
    // refused afterwards.
    static const JOCTET End[2] = {0xFF, JPEG_EOI};
    s->ended = true;
    s->mgr.next_input_byte = End;
    s->mgr.bytes_in_buffer = sizeof End;
    return TRUE;
}

void SkipInput(j_decompress_ptr c, long count) {
    DeviceSource* s = SourceOf(c);
    while (count > long(s->mgr.bytes_in_buffer)) {
        count -= long(s->mgr.bytes_in_buffer);
        FillInput(c);
        if (s->ended)
            return;
    }
    if (count > 0) {
        s->mgr.next_input_byte += count;
        s->mgr.bytes_in_buffer -= size_t(count);
    }
}

bool Create(j_decompress_ptr c) {
    if (setjmp(JumpOf(c)))
        return false;
    jpeg_create_decompress(c);
    return true;
}

// Reads the header and picks the largest reduction that still leaves at
// least the target's pixels.
bool ReadHeader(j_decompress_ptr c, QSize target) {
    if (setjmp(JumpOf(c)))
        return false;
    jpeg_read_header(c, TRUE);
    if (c->jpeg_color_space != JCS_YCbCr && c->jpeg_color_space != JCS_GRAYSCALE &&
        c->jpeg_color_space != JCS_RGB)
        return false;
    c->out_color_space = JCS_EXT_BGRX;
    c->scale_num = 1;
    c->scale_denom = 1;
    for (unsigned d = 8; d > 1; d /= 2) {
        if (long(c->image_width + d - 1) / d >= target.width() &&
            long(c->image_height + d - 1) / d >= target.height()) {
            c->scale_denom = d;
            break;
        }
    }
    jpeg_calc_output_dimensions(c);
    return long(c->output_width) >= target.width() && long(c->output_height) >= target.height();
}

// One finished band of decoded rows: each target pixel is the mean of the
// decoded pixels it covers.
void FlushBand(QImage* out, int band, int rows, const int* perColumn, quint32* sums) {
    auto* line = reinterpret_cast<QRgb*>(out->scanLine(band));
    for (int x = 0; x < out->width(); ++x) {
        const quint32 n = quint32(perColumn[x]) * quint32(rows);
        quint32* s = sums + 3 * x; // blue, green, red
        line[x] = qRgb(int((s[2] + n / 2) / n), int((s[1] + n / 2) / n), int((s[0] + n / 2) / n));
        s[0] = s[1] = s[2] = 0;
    }
}

bool DecodeRows(j_decompress_ptr c, JSAMPROW row, const int* column, const int* perColumn,
                quint32* sums, QImage* out) {
    if (setjmp(JumpOf(c)))
        return false;
    jpeg_start_decompress(c);
    const quint64 height = c->output_height, targetHeight = quint64(out->height());
    const unsigned width = c->output_width;
    int band = 0, rows = 0;
    while (c->output_scanline < c->output_height) {
        const int y = int(quint64(c->output_scanline) * targetHeight / height);
        if (jpeg_read_scanlines(c, &row, 1) != 1)
            return false;
        if (y != band) {
            FlushBand(out, band, rows, perColumn, sums);
            band = y;
            rows = 0;
        }
        for (unsigned x = 0; x < width; ++x) {
            quint32* s = sums + 3 * column[x];
            s[0] += row[4 * x];
            s[1] += row[4 * x + 1];
            s[2] += row[4 * x + 2];
        }
        ++rows;
    }
    FlushBand(out, band, rows, perColumn, sums);
    jpeg_finish_decompress(c);
    return true;
}

} // namespace

QImage DecodeJpegScaled(QIODevice& device, QSize target) {
    if (target.isEmpty())
        return {};
    jpeg_decompress_struct c{};
    ErrorTrap trap{};
    c.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = JumpBack;
    trap.mgr.output_message = NoOutput;
    trap.mgr.emit_message = NoWarning;
    if (!Create(&c))
        return {};
    auto source = std::make_unique<DeviceSource>();
    source->device = &device;
    source->mgr.init_source = InitSource;
    source->mgr.fill_input_buffer = FillInput;
    source->mgr.skip_input_data = SkipInput;
    source->mgr.resync_to_restart = jpeg_resync_to_restart;
    source->mgr.term_source = TermSource;
    c.src = &source->mgr;

    QImage out;
    if (ReadHeader(&c, target)) {
        const unsigned width = c.output_width;
        const int tw = target.width();
        std::vector<int> column(width), perColumn(size_t(tw), 0);
        for (unsigned x = 0; x < width; ++x) {
            column[x] = int(quint64(x) * quint64(tw) / width);
            ++perColumn[size_t(column[x])];
        }
        std::vector<quint32> sums(3 * size_t(tw), 0);
        std::vector<JSAMPLE> row(4 * size_t(width));
        out = QImage(target, QImage::Format_RGB32);
        if (out.isNull() ||
            !DecodeRows(&c, row.data(), column.data(), perColumn.data(), sums.data(), &out) ||
            source->ended)
            out = QImage();
    }
    jpeg_destroy_decompress(&c);
    return out;
}
