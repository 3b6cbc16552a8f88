#include "fullwave/openems_files.h"

#include <hdf5.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Twelve significant digits. The decimal point follows the C locale, which has to be one with a
// dot, since list() separates its values with commas.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// Scales each value as it is written: 0 and 90 with a scale of pi/180 give "0,1.57079632679". No
// values give an empty text.
std::string list(const std::vector<double>& values, double scale = 1) {
    std::string text;
    for (double v : values) {
        if (!text.empty()) text += ',';
        text += number(v * scale);
    }
    return text;
}

// Appends behind the existing children, so the order of calls is the order in the file. The
// document owns the element; the pointer is good only while the document lives.
XMLElement* child(XMLElement* parent, const char* name) {
    XMLElement* e = parent->GetDocument()->NewElement(name);
    parent->InsertEndChild(e);
    return e;
}

void point(XMLElement* parent, const char* name, const std::array<double, 3>& p) {
    XMLElement* e = child(parent, name);
    e->SetAttribute("X", number(p[0]).c_str());
    e->SetAttribute("Y", number(p[1]).c_str());
    e->SetAttribute("Z", number(p[2]).c_str());
}

// Start and stop may agree along an axis, which makes the box a flat sheet; the port and the
// far-field faces are written so. Where primitives overlap, the higher priority wins.
XMLElement* box(XMLElement* primitives, int priority, const std::array<double, 3>& start,
                const std::array<double, 3>& stop) {
    XMLElement* b = child(primitives, "Box");
    b->SetAttribute("Priority", priority);
    point(b, "P1", start);
    point(b, "P2", stop);
    return b;
}

// The faces of the far-field box that are not symmetry planes: four of the
// quarter, five of the half.
struct Face {
    // The ending of the dump's name, and so of the file that nf2ff opens.
    const char* name;
    int axis;
    // Whether the face lies at the box's stop or at its start along the axis.
    bool at_stop;
};
constexpr Face faces[] = {{"xp", 0, true}, {"yp", 1, true}, {"zn", 2, false}, {"zp", 2, true}, {"xn", 0, false}};
constexpr Face lower_face = {"yn", 1, false};
std::size_t face_count(ModelSymmetry symmetry) { return symmetry == ModelSymmetry::quarter ? 4 : 5; }
// The n-th face: the magnetic half's fifth is y < 0, the electric half's x < 0.
const Face& face_of(ModelSymmetry symmetry, std::size_t n) {
    return symmetry == ModelSymmetry::magnetic_half && n == 4 ? lower_face : faces[n];
}

XMLElement* y_cylinder(XMLElement* primitives, int priority, double z, double y0, double y1, double radius) {
    XMLElement* c = child(primitives, "Cylinder");
    c->SetAttribute("Priority", priority);
    c->SetAttribute("Radius", number(radius).c_str());
    point(c, "P1", {0, y0, z});
    point(c, "P2", {0, y1, z});
    return c;
}

// The coax probe (horn_model.h, CoaxProbe): the line's outer conductor as a
// block of metal with its PTFE inside (which cuts the hole through the
// wall), the end plate, the pin, and at the line's end the lumped port as
// openEMS's AddLumpedPort builds one: a LumpedElement of the port's
// resistance with its caps, a soft E-field source in the same box against
// the port's direction (+y, from the plate to the pin), the voltage along
// the box's middle line (weight -1) and the current round its middle
// plane (normal y, weight 1); openEMS's calcLumpedPort then splits them
// into the waves. The current's loop is drawn round the pin inside the
// dielectric from the mesh's first line, whose next dual line is the
// magnetic wall x = 0: the half's current.
void write_probe(XMLElement* properties, const FullWaveModel& model) {
    const CoaxProbe& c = model.probe;
    const double zp = c.axis_z_mm, w = c.block_half_mm, rp = c.figures.pin_diameter_mm / 2;
    const double ro = c.figures.dielectric_diameter_mm / 2;
    XMLElement* line = child(properties, "Metal");
    line->SetAttribute("Name", "probe_line");
    XMLElement* line_primitives = child(line, "Primitives");
    box(line_primitives, 10, {0, c.cap_y_mm, zp - w}, {w, c.wall_y_mm, zp + w});
    box(line_primitives, 30, {0, c.cap_y_mm, zp - w}, {w, c.cap_y_mm, zp + w});
    y_cylinder(line_primitives, 40, zp, c.port_top_y_mm, c.tip_y_mm, rp);
    XMLElement* ptfe = child(properties, "Material");
    ptfe->SetAttribute("Name", "probe_dielectric");
    child(ptfe, "Property")->SetAttribute("Epsilon", number(c.figures.dielectric_epsilon).c_str());
    y_cylinder(child(ptfe, "Primitives"), 20, zp, c.cap_y_mm, c.hole_top_y_mm, ro);

    // The port's box: the mesh's first line in the field (the second) to
    // the pin's radius, across the pin in z, from the plate to the pin.
    const double x1 = model.lines_mm[0].size() > 1 ? model.lines_mm[0][1] : 0;
    const std::array<double, 3> start{x1, c.cap_y_mm, zp - rp}, stop{rp, c.port_top_y_mm, zp + rp};
    XMLElement* resistor = child(properties, "LumpedElement");
    resistor->SetAttribute("Name", "port_resist_1");
    resistor->SetAttribute("Direction", 1);
    resistor->SetAttribute("Caps", 1);
    resistor->SetAttribute("R", number(c.port_resistance_ohm).c_str());
    box(child(resistor, "Primitives"), 50, start, stop);
    // Driven from the guide, the port is the line's load alone.
    if (!(model.transition && model.drive == TransitionDrive::guide)) {
        XMLElement* source = child(properties, "Excitation");
        source->SetAttribute("Name", "port_excite_1");
        source->SetAttribute("Type", 0);
        source->SetAttribute("Excite", "0,-1,0");
        box(child(source, "Primitives"), 50, start, stop);
    }
    XMLElement* voltage = child(properties, "ProbeBox");
    voltage->SetAttribute("Name", "port_ut1");
    voltage->SetAttribute("Type", 0);
    voltage->SetAttribute("Weight", -1);
    box(child(voltage, "Primitives"), 50, {x1, c.cap_y_mm, zp}, {x1, c.port_top_y_mm, zp});
    const double loop = (rp + ro) / 2, mid = (c.cap_y_mm + c.port_top_y_mm) / 2;
    XMLElement* current = child(properties, "ProbeBox");
    current->SetAttribute("Name", "port_it1");
    current->SetAttribute("Type", 1);
    current->SetAttribute("Weight", 1);
    current->SetAttribute("NormDir", 1);
    box(child(current, "Primitives"), 50, {model.lines_mm[0].front(), mid, zp - loop}, {loop, mid, zp + loop});
}

std::string saved(XMLDocument& doc, const std::filesystem::path& path) {
    if (doc.SaveFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return std::string("cannot write ") + path.string() + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "");
    return {};
}

}  // namespace

namespace {
void write_mode_port(XMLElement* properties, const FullWaveModel& model);
void write_guide_port(XMLElement* properties, const FullWaveModel& model);
}  // namespace

std::string write_openems_model(const FullWaveModel& model, const std::filesystem::path& path) {
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("openEMS");
    doc.InsertEndChild(root);

    XMLElement* fdtd = child(root, "FDTD");
    fdtd->SetAttribute("NumberOfTimesteps", static_cast<int64_t>(model.max_timesteps));
    fdtd->SetAttribute("endCriteria", number(std::pow(10.0, model.end_energy_db / 10)).c_str());
    fdtd->SetAttribute("f_max", number(model.band_high_hz * 1.3).c_str());
    XMLElement* excitation = child(fdtd, "Excitation");
    excitation->SetAttribute("Type", 0);  // a Gaussian pulse over the band
    excitation->SetAttribute("f0", number((model.band_low_hz + model.band_high_hz) / 2).c_str());
    excitation->SetAttribute("fc", number((model.band_high_hz - model.band_low_hz) / 2).c_str());
    XMLElement* boundary = child(fdtd, "BoundaryCond");
    const std::string pml = "PML_" + std::to_string(model.absorbing_cells);
    // The quarter's magnetic wall (E_y even in x), half a cell in from the
    // first line: see horn_model.h.
    boundary->SetAttribute("xmin", model.symmetry != ModelSymmetry::half ? "PMC" : pml.c_str());
    boundary->SetAttribute("xmax", pml.c_str());
    // The electric wall: E_y normal to y = 0; the magnetic half has none.
    boundary->SetAttribute("ymin", model.symmetry == ModelSymmetry::magnetic_half ? pml.c_str() : "PEC");
    boundary->SetAttribute("ymax", pml.c_str());
    boundary->SetAttribute("zmin", pml.c_str());
    boundary->SetAttribute("zmax", pml.c_str());
    if (model.transition) {
        // The transition's box of metal round the guide, open only where
        // the guide runs into its absorbing layer.
        for (const char* side : {"xmax", "ymin", "ymax", "zmin"}) boundary->SetAttribute(side, "PEC");
    }

    XMLElement* structure = child(root, "ContinuousStructure");
    structure->SetAttribute("CoordSystem", 0);
    XMLElement* properties = child(structure, "Properties");

    XMLElement* metal = child(properties, "Metal");
    metal->SetAttribute("Name", "horn");
    XMLElement* metal_primitives = child(metal, "Primitives");
    for (const MetalBox& b : model.boxes) box(metal_primitives, 10, b.start_mm, b.stop_mm);
    for (const RevolvedWall& wall : model.revolved) {
        XMLElement* rot = child(metal_primitives, "RotPoly");
        rot->SetAttribute("Priority", 10);
        rot->SetAttribute("NormDir", 0);     // the profile in the y-z plane: X1 = y (the radius), X2 = z
        rot->SetAttribute("RotAxisDir", 2);  // turned about z
        XMLElement* angles = child(rot, "Angles");
        angles->SetAttribute("Start", 0);
        angles->SetAttribute("Stop", number(2 * std::numbers::pi).c_str());
        for (const auto& v : wall.rho_z_mm) {
            XMLElement* vertex = child(rot, "Vertex");
            vertex->SetAttribute("X1", number(v[0]).c_str());
            vertex->SetAttribute("X2", number(v[1]).c_str());
        }
    }

    if (model.feed == FeedModel::probe) write_probe(properties, model);
    else write_mode_port(properties, model);
    if (model.transition) write_guide_port(properties, model);

    // The far-field box's faces, E and H at the working frequency.
    for (std::size_t n = 0; n < (model.transition ? 0 : face_count(model.symmetry)); ++n) {
        const Face& face = face_of(model.symmetry, n);
        for (int h = 0; h < 2; ++h) {
            XMLElement* dump = child(properties, "DumpBox");
            dump->SetAttribute("Name", (std::string(h ? "nf2ff_H_" : "nf2ff_E_") + face.name).c_str());
            dump->SetAttribute("DumpMode", 1);
            dump->SetAttribute("DumpType", h ? 11 : 10);
            dump->SetAttribute("FileType", 1);
            XMLElement* samples = child(dump, "FD_Samples");
            samples->SetText(number(model.frequency_hz).c_str());
            std::array<double, 3> start = model.box_start_mm, stop = model.box_stop_mm;
            if (face.at_stop) start[face.axis] = stop[face.axis];
            else stop[face.axis] = start[face.axis];
            box(child(dump, "Primitives"), 0, start, stop);
        }
    }

    XMLElement* grid = child(structure, "RectilinearGrid");
    grid->SetAttribute("DeltaUnit", "0.001");
    grid->SetAttribute("CoordSystem", 0);
    child(grid, "XLines")->SetText(list(model.lines_mm[0]).c_str());
    child(grid, "YLines")->SetText(list(model.lines_mm[1]).c_str());
    child(grid, "ZLines")->SetText(list(model.lines_mm[2]).c_str());
    return saved(doc, path);
}

namespace {

// The mode's soft source over the box [start, stop] (a plane in z).
void write_mode_source(XMLElement* properties, const char* name, const std::array<std::string, 4>& functions,
                       const std::array<double, 3>& start, const std::array<double, 3>& stop) {
    XMLElement* source = child(properties, "Excitation");
    source->SetAttribute("Name", name);
    source->SetAttribute("Type", 0);
    source->SetAttribute("Excite", "1,1,0");
    XMLElement* weight = child(source, "Weight");
    weight->SetAttribute("X", functions[0].c_str());
    weight->SetAttribute("Y", functions[1].c_str());
    weight->SetAttribute("Z", "0");
    box(child(source, "Primitives"), 0, start, stop);
}

// The mode-matched voltage and current probes over the box [start, stop].
void write_mode_probes(XMLElement* properties, const char* voltage_name, const char* current_name,
                       const std::array<std::string, 4>& functions, const std::array<double, 3>& start,
                       const std::array<double, 3>& stop) {
    for (int current = 0; current < 2; ++current) {
        XMLElement* probe = child(properties, "ProbeBox");
        probe->SetAttribute("Name", current ? current_name : voltage_name);
        probe->SetAttribute("Type", current ? 11 : 10);
        if (current) probe->SetAttribute("Weight", 1);
        XMLElement* attributes = child(probe, "Attributes");
        attributes->SetAttribute("ModeFunctionX", functions[current ? 2 : 0].c_str());
        attributes->SetAttribute("ModeFunctionY", functions[current ? 3 : 1].c_str());
        attributes->SetAttribute("ModeFunctionZ", "0");
        box(child(probe, "Primitives"), 0, start, stop);
    }
}

// The port: the soft source of the mode over the guide's cross-section,
// and the mode-matched voltage and current a little way towards the horn.
void write_mode_port(XMLElement* properties, const FullWaveModel& model) {
    const FeedPort& port = model.port;
    const auto functions = port_mode_functions(port);
    const double x_end = port.mode == PortMode::te10 ? port.a_mm / 2 : port.radius_mm;
    const double y_end = port.mode == PortMode::te10 ? port.b_mm / 2 : port.radius_mm;
    // From the quarter's first line (behind its wall, and left out by the
    // probes) or across the half's guide.
    const double x_start = model.symmetry == ModelSymmetry::quarter ? 0 : -x_end;
    const double probe_x_start = model.symmetry == ModelSymmetry::quarter ? model.lines_mm[0].front() : -x_end;
    write_mode_source(properties, "port_excite_1", functions, {x_start, 0, port.excite_z_mm}, {x_end, y_end, port.excite_z_mm});
    write_mode_probes(properties, "port_ut1", "port_it1", functions, {probe_x_start, 0, port.measure_z_mm},
                      {x_end, y_end, port.measure_z_mm});
}

// The transition's guide port: the TE10's voltage and current over the
// whole section (both sides of y) at guide_measure_z_mm, probes named
// guide_ut and guide_it, as write_mode_port's; and, driven from the guide,
// the mode's soft source at guide_source_z_mm.
void write_guide_port(XMLElement* properties, const FullWaveModel& model) {
    const FeedPort& port = model.port;
    const auto functions = port_mode_functions(port);
    const double x_end = port.a_mm / 2, y_end = port.b_mm / 2;
    if (model.drive == TransitionDrive::guide)
        write_mode_source(properties, "guide_excite", functions, {0, -y_end, model.guide_source_z_mm},
                          {x_end, y_end, model.guide_source_z_mm});
    write_mode_probes(properties, "guide_ut", "guide_it", functions, {model.lines_mm[0].front(), -y_end, model.guide_measure_z_mm},
                      {x_end, y_end, model.guide_measure_z_mm});
}

}  // namespace

std::string write_nf2ff_setup(const std::filesystem::path& path, const std::string& outfile, double frequency_hz,
                              const std::vector<double>& theta_deg, const std::vector<double>& phi_deg,
                              ModelSymmetry symmetry) {
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("nf2ff");
    doc.InsertEndChild(root);
    root->SetAttribute("Outfile", outfile.c_str());
    root->SetAttribute("freq", number(frequency_hz).c_str());
    for (std::size_t n = 0; n < face_count(symmetry); ++n) {
        const Face& face = face_of(symmetry, n);
        XMLElement* planes = child(root, "Planes");
        planes->SetAttribute("E_Field", (std::string("nf2ff_E_") + face.name + ".h5").c_str());
        planes->SetAttribute("H_Field", (std::string("nf2ff_H_") + face.name + ".h5").c_str());
    }
    const double to_rad = std::numbers::pi / 180;
    child(root, "theta")->SetText(list(theta_deg, to_rad).c_str());
    child(root, "phi")->SetText(list(phi_deg, to_rad).c_str());
    // The images: the quarter's in its magnetic wall at x = 0 (the faces
    // start at the line half a cell behind it, whose field is zero, so the
    // first cell's middle is the plane), and both parts' in the electric
    // wall at y = 0.
    // The magnetic half's image in x = 0 alone.
    if (symmetry != ModelSymmetry::half) {
        XMLElement* mirror_x = child(root, "Mirror");
        mirror_x->SetAttribute("Dir", 0);
        mirror_x->SetAttribute("Type", "PMC");
        mirror_x->SetAttribute("Pos", 0);
    }
    if (symmetry != ModelSymmetry::magnetic_half) {
        XMLElement* mirror_y = child(root, "Mirror");
        mirror_y->SetAttribute("Dir", 1);
        mirror_y->SetAttribute("Type", "PEC");
        mirror_y->SetAttribute("Pos", 0);
    }
    return saved(doc, path);
}

// Appends to the series without clearing it, so pass an empty one if the result is to speak for
// this file alone. False when the file does not open or the series holds no sample.
bool read_probe_series(const std::filesystem::path& path, TimeSeries& series) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // Lines with a percent sign in front are the probe file's header.
        if (line.empty() || line[0] == '%') continue;
        std::istringstream fields(line);
        double t = 0, v = 0;
        // Takes the first two columns and ignores further ones; a line without two numbers is
        // skipped.
        if (fields >> t >> v) {
            series.time_s.push_back(t);
            series.value.push_back(v);
        }
    }
    return !series.time_s.empty();
}

namespace {

// The most points a far-field dataset may claim: the grids the runs ask
// nf2ff for hold at most some 66,000 (the sphere's 181 x 361), and a file
// that claims more than this is not read (a damaged or foreign file would
// have the program allocate what it claims).
constexpr hsize_t max_dataset_points = hsize_t(1) << 20;

// A whole dataset of doubles, with its dimensions; empty when missing, or
// when it claims more points than a far field has.
std::vector<double> read_dataset(hid_t file, const char* name, std::vector<hsize_t>& dims) {
    std::vector<double> values;
    if (H5Lexists(file, name, H5P_DEFAULT) <= 0) return values;
    const hid_t set = H5Dopen2(file, name, H5P_DEFAULT);
    if (set < 0) return values;
    const hid_t space = H5Dget_space(set);
    const int rank = H5Sget_simple_extent_ndims(space);
    dims.assign(rank > 0 && rank <= 8 ? rank : 0, 0);
    if (!dims.empty()) H5Sget_simple_extent_dims(space, dims.data(), nullptr);
    hsize_t count = 1;
    for (hsize_t d : dims) count = d == 0 || count <= max_dataset_points / d ? count * d : max_dataset_points + 1;
    if (rank < 0 || rank > 8 || count > max_dataset_points) {
        H5Sclose(space);
        H5Dclose(set);
        dims.clear();
        return values;
    }
    values.resize(count);
    if (H5Dread(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0) values.clear();
    H5Sclose(space);
    H5Dclose(set);
    return values;
}

double read_attribute(hid_t file, const char* object, const char* name) {
    double value = NAN;
    if (H5Aexists_by_name(file, object, name, H5P_DEFAULT) <= 0) return value;
    const hid_t attribute = H5Aopen_by_name(file, object, name, H5P_DEFAULT, H5P_DEFAULT);
    if (attribute < 0) return value;
    const hid_t space = H5Aget_space(attribute);
    const hssize_t points = H5Sget_simple_extent_npoints(space);
    if (points < 0 || points > 64) {  // a figure, not an array: one number
        H5Sclose(space);
        H5Aclose(attribute);
        return value;
    }
    std::vector<double> values(std::max<hssize_t>(1, points));
    if (H5Aread(attribute, H5T_NATIVE_DOUBLE, values.data()) >= 0) value = values[0];
    H5Sclose(space);
    H5Aclose(attribute);
    return value;
}

}  // namespace

FarFieldGrid read_nf2ff_result(const std::filesystem::path& path) {
    FarFieldGrid grid;
    // Stops HDF5 from printing its own errors, here and in later calls; failures are told by the
    // return values instead.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    if (file < 0) {
        grid.failure = "cannot open " + path.string();
        return grid;
    }
    std::vector<hsize_t> dims;
    const std::vector<double> r = read_dataset(file, "/Mesh/r", dims);
    grid.theta_deg = read_dataset(file, "/Mesh/theta", dims);
    grid.phi_deg = read_dataset(file, "/Mesh/phi", dims);
    for (double& t : grid.theta_deg) t *= 180 / std::numbers::pi;
    for (double& p : grid.phi_deg) p *= 180 / std::numbers::pi;
    if (!r.empty()) grid.radius_m = r[0];
    // NaN here does not make the grid a failure; only an incomplete field does.
    grid.radiated_power_w = read_attribute(file, "/nf2ff", "Prad");
    grid.max_directivity = read_attribute(file, "/nf2ff", "Dmax");
    std::vector<hsize_t> dt, dp;
    const auto tr = read_dataset(file, "/nf2ff/E_theta/FD/f0_real", dt);
    const auto ti = read_dataset(file, "/nf2ff/E_theta/FD/f0_imag", dt);
    const auto pr = read_dataset(file, "/nf2ff/E_phi/FD/f0_real", dp);
    const auto pi_ = read_dataset(file, "/nf2ff/E_phi/FD/f0_imag", dp);
    // Closed before the check, so that the early return below leaves no file open.
    H5Fclose(file);
    const std::size_t n = grid.theta_deg.size() * grid.phi_deg.size();
    // Without angles n is 0 and missing fields would match it, hence the separate test. With 181
    // theta and 3 phi each of the four parts must have 543 values.
    if (n == 0 || tr.size() != n || ti.size() != n || pr.size() != n || pi_.size() != n) {
        grid.failure = "the far field in " + path.string() + " is not whole";
        return grid;
    }
    // nf2ff stores [phi][theta], theta running fastest.
    grid.e_theta.resize(n);
    grid.e_phi.resize(n);
    // Keeps the stored order: with 181 theta angles, index 181 is the first theta of the second
    // phi.
    for (std::size_t i = 0; i < n; ++i) {
        grid.e_theta[i] = {tr[i], ti[i]};
        grid.e_phi[i] = {pr[i], pi_[i]};
    }
    return grid;
}
