#include "documents/dxf_template.h"

#include <dl_dxf.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "documents/file_output.h"

namespace {

// DXF colour numbers of the layers: red for cutting, blue for the labels.
constexpr int cut_color = 1;
constexpr int fold_color = 6;
constexpr int text_color = 5;

// The drawing's unit: millimetres or inches.
struct DxfUnits {
    double per_mm = 1;
    int insunits = 4;
};

// The one text style. dxflib's DIMSTYLE record refers to the text style by
// handle, and dxflib learns that handle only from a style of exactly this
// name: under any other its group 340 would hold whatever was in memory.
constexpr const char* text_style = "Standard";

// The text of a TEXT entity: one line, no control characters.
std::string dxf_text(const std::string& text) {
    std::string out;
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out;
}

// 1. Header with the units, the code page and the drawing's extent.
void write_header(DL_Dxf& dxf, DL_WriterA& dw, const DxfUnits& u, double x0, double y0, double x1, double y1) {
    dxf.writeHeader(dw);
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, u.insunits);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, u.insunits == 4 ? 1 : 0);  // metric or imperial
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_1252");
    dw.dxfString(9, "$EXTMIN");
    dw.dxfReal(10, x0 * u.per_mm);
    dw.dxfReal(20, y0 * u.per_mm);
    dw.dxfReal(30, 0);
    dw.dxfString(9, "$EXTMAX");
    dw.dxfReal(10, x1 * u.per_mm);
    dw.dxfReal(20, y1 * u.per_mm);
    dw.dxfReal(30, 0);
    dw.sectionEnd();
}

// 2. Tables: viewport, line types (DASHED for the folds), the layers 0,
//    CUT, FOLD and TEXT, one text style, and the records the format requires.
void write_tables(DL_Dxf& dxf, DL_WriterA& dw, const DxfUnits& u) {
    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(4);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    double dashes[2] = {3 * u.per_mm, -1.5 * u.per_mm};
    dxf.writeLinetype(dw, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 4.5 * u.per_mm, dashes));
    dw.tableEnd();
    dw.tableLayers(4);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0x000000, 100, "CONTINUOUS"));
    dxf.writeLayer(dw, DL_LayerData("CUT", 0),
                   DL_Attributes("", cut_color, 0xFF0000, 25, "CONTINUOUS"));
    dxf.writeLayer(dw, DL_LayerData("FOLD", 0),
                   DL_Attributes("", fold_color, 0xFF00FF, 18, "DASHED"));
    dxf.writeLayer(dw, DL_LayerData("TEXT", 0),
                   DL_Attributes("", text_color, 0x0000FF, 18, "CONTINUOUS"));
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData(text_style, 0, 0.0, 1.0, 0.0, 0, 2.5 * u.per_mm, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();
}

// 3. Entities of one drawing moved by (dx, dy) mm: each piece a closed
//    LWPOLYLINE on CUT and the folds on FOLD, or its labels on TEXT. Every
//    drawing's pieces come before any text: FreeCAD's importer (0.20) drops
//    a polyline that follows a TEXT ending in its vertical alignment's group
//    (73), which dxflib writes.
enum class EntityPart { pieces, texts };
void write_entities(DL_Dxf& dxf, DL_WriterA& dw, const TrueScaleDrawing& d, const DxfUnits& u, double dx, double dy,
                    EntityPart part) {
    const DL_Attributes cut("CUT", 256, -1, -1, "BYLAYER");  // colour, width and line type by layer
    const DL_Attributes fold("FOLD", 256, -1, -1, "BYLAYER");
    const DL_Attributes text("TEXT", 256, -1, -1, "BYLAYER");
    auto x_of = [&](Real x) { return (static_cast<double>(x) + dx) * u.per_mm; };
    auto y_of = [&](Real y) { return (static_cast<double>(y) + dy) * u.per_mm; };
    if (part == EntityPart::pieces) {
        for (const CutPiece& piece : d.pieces) {
            dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(piece.corners.size()), 0, 0, 1), cut);
            for (std::size_t i = 0; i < piece.corners.size(); ++i)
                dxf.writeVertex(dw, DL_VertexData(x_of(piece.corners[i].x), y_of(piece.corners[i].y), 0,
                                                  i < piece.bulges.size() ? static_cast<double>(piece.bulges[i]) : 0));
            dxf.writePolylineEnd(dw);
        }
        // The folds on FOLD; a line to scribe by with the labels, on TEXT.
        for (const ScaleLine& line : d.lines) {
            if (line.kind != ScaleLineKind::fold && line.kind != ScaleLineKind::mark) continue;
            dxf.writeLine(dw, DL_LineData(x_of(line.from.x), y_of(line.from.y), 0, x_of(line.to.x), y_of(line.to.y), 0),
                          line.kind == ScaleLineKind::fold ? fold : text);
        }
        return;
    }
    for (const ScaleText& t : d.texts) {
        if (!t.for_cutting || t.text.empty()) continue;
        // Justification 0 left, 1 centre, 2 right, on the baseline; the
        // alignment point is the anchor, the insertion point too.
        const int justification = t.anchor == TextAnchor::start ? 0 : t.anchor == TextAnchor::middle ? 1 : 2;
        const double x = x_of(t.at.x), y = y_of(t.at.y);
        dxf.writeText(dw,
                      DL_TextData(x, y, 0, x, y, 0, static_cast<double>(t.height_mm) * u.per_mm, 1.0, 0,
                                  justification, 0, dxf_text(t.text), text_style,
                                  static_cast<double>(t.angle_deg) * M_PI / 180),
                      text);
    }
}

// The bytes of the file open on `fd` from its start; empty when it cannot
// be read.
std::string bytes_of(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::string();
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// Whether the bytes end as a complete DXF: dxflib's stream tells nothing of
// a write that failed part-way.
bool written_whole(const std::string& bytes) {
    return bytes.size() >= 8 && bytes.find("EOF", bytes.size() - 8) != std::string::npos;
}

// dxflib writes the OBJECTS section's dictionaries and objects without
// their owners (group 330), which readers then repair. Each object listed by
// a dictionary (groups 350 and 360 of its entries) is owned by it: the
// owner's handle goes in after the object's own (group 5), as the format
// orders an object's groups. The rest of the file is left as it is.
std::string with_object_owners(const std::string& bytes) {
    // 1. The file as group pairs: a code line and a value line each.
    struct Pair {
        std::string code, value;
    };
    std::vector<Pair> pairs;
    std::size_t at = 0;
    auto next_line = [&](std::string& line) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) return false;
        line = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    for (Pair pair; next_line(pair.code) && next_line(pair.value);) pairs.push_back(pair);
    if (at != bytes.size()) return bytes;  // not pairs of lines: left alone
    auto code_of = [](const Pair& p) {
        const std::size_t first = p.code.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : p.code.substr(first);
    };
    auto trimmed_value = [](const Pair& p) {
        std::string v = p.value;
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
        return v;
    };
    // 2. In OBJECTS, who lists whom.
    std::size_t objects = pairs.size(), objects_end = pairs.size();
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (code_of(pairs[i]) == "2" && trimmed_value(pairs[i]) == "OBJECTS" && i > 0) objects = i + 1;
    for (std::size_t i = objects; i < pairs.size(); ++i)
        if (code_of(pairs[i]) == "0" && trimmed_value(pairs[i]) == "ENDSEC") {
            objects_end = i;
            break;
        }
    std::map<std::string, std::string> owner_of;
    std::string current;
    for (std::size_t i = objects; i < objects_end; ++i) {
        const std::string code = code_of(pairs[i]);
        if (code == "0") current.clear();
        else if (code == "5") current = trimmed_value(pairs[i]);
        else if ((code == "350" || code == "360") && !current.empty()) owner_of.emplace(trimmed_value(pairs[i]), current);
    }
    // 3. The owners written in, unless an object names its owner already.
    std::string out;
    auto write = [&](const Pair& p) { out += p.code + "\n" + p.value + "\n"; };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        write(pairs[i]);
        if (i <= objects || i >= objects_end || code_of(pairs[i]) != "5") continue;
        const auto owner = owner_of.find(trimmed_value(pairs[i]));
        const bool named = i + 1 < pairs.size() && code_of(pairs[i + 1]) == "330";
        if (owner != owner_of.end() && !named) write({"330", owner->second});
    }
    return out;
}

}  // namespace

std::string write_template_dxf(const TemplateSet& set, const std::filesystem::path& path) {
    // 1. dxflib writes only to a file that it opens by name itself. It is
    //    given an anonymous file in memory, named through /proc, so that it
    //    opens no name in the folder.
    const int memory = memfd_create("vantorix-dxf", MFD_CLOEXEC);
    if (memory < 0) return std::string("no memory file for the DXF: ") + std::strerror(errno);
    const std::string memory_name = "/proc/self/fd/" + std::to_string(memory);
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(memory_name.c_str(), DL_Codes::AC1015));
    if (!dw) {
        close(memory);
        return "dxflib could not open its memory file " + memory_name;
    }
    const TrueScaleDrawing& d = set.cutting;
    const DxfUnits u = d.unit == LengthUnit::inch ? DxfUnits{1 / 25.4, 1} : DxfUnits{1, 4};
    // The feed's pieces to the right of the template's, bottoms aligned.
    const double feed_dx = set.has_feed ? static_cast<double>(d.extent_left_mm + d.extent_width_mm + 20 -
                                                              set.feed.extent_left_mm)
                                        : 0;
    const double feed_dy = set.has_feed ? static_cast<double>(d.extent_bottom_mm - set.feed.extent_bottom_mm) : 0;
    double x1 = static_cast<double>(d.extent_left_mm + d.extent_width_mm);
    double y1 = static_cast<double>(d.extent_bottom_mm + d.extent_height_mm);
    if (set.has_feed) {
        x1 = static_cast<double>(set.feed.extent_left_mm + set.feed.extent_width_mm) + feed_dx;
        y1 = std::max(y1, static_cast<double>(set.feed.extent_bottom_mm + set.feed.extent_height_mm) + feed_dy);
    }
    write_header(dxf, *dw, u, static_cast<double>(d.extent_left_mm), static_cast<double>(d.extent_bottom_mm), x1, y1);
    write_tables(dxf, *dw, u);
    dw->sectionEntities();
    for (const EntityPart part : {EntityPart::pieces, EntityPart::texts}) {
        write_entities(dxf, *dw, d, u, 0, 0, part);
        if (set.has_feed) write_entities(dxf, *dw, set.feed, u, feed_dx, feed_dy, part);
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    dw.reset();
    const std::string written = bytes_of(memory);
    close(memory);
    if (!written_whole(written)) return "dxflib stopped before the end of the file";
    const std::string bytes = with_object_owners(written);

    // 2. The file written as every saved file is.
    OutputFile out = open_output_file(path);
    write_output(out, bytes.data(), bytes.size());
    return close_output_file(out);
}
