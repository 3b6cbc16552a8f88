// The model module: the horn's solid built with OpenCascade from its
// figures (solid/horn_solid.h) and written as STEP (AP214, millimetres) and
// binary STL. Lofts of the inside and outside sections give the flared
// wall, boxes and cylinders the plate, the feed and the back short, and
// boolean operations the window, the bore and the holes. Loaded only when a
// model is asked for.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <gp_Ax1.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>
#include <string>

#include "solid/horn_solid.h"

namespace {

TopoDS_Wire rectangle(double half_x, double half_y, double z) {
    BRepBuilderAPI_MakePolygon polygon(gp_Pnt(-half_x, -half_y, z), gp_Pnt(half_x, -half_y, z), gp_Pnt(half_x, half_y, z),
                                       gp_Pnt(-half_x, half_y, z), true);
    return polygon.Wire();
}

TopoDS_Wire circle(double radius, double z) {
    const gp_Circ c(gp_Ax2(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), radius);
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
}

// A ruled solid through the sections in order: one solid whose walls run
// on from section to section (a guide's walls into the horn's), with no two
// solids' faces lying in one plane for the booleans to split.
TopoDS_Shape loft(std::initializer_list<TopoDS_Wire> wires) {
    BRepOffsetAPI_ThruSections sections(true, true);
    for (const TopoDS_Wire& wire : wires) sections.AddWire(wire);
    sections.Build();
    return sections.Shape();
}

// A box of its two half-widths from z0 to z1 about the axis.
TopoDS_Shape slab(double half_x, double half_y, double z0, double z1) {
    return BRepPrimAPI_MakeBox(gp_Pnt(-half_x, -half_y, z0), gp_Pnt(half_x, half_y, z1)).Shape();
}

TopoDS_Shape disc(double radius, double z0, double z1) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, z0), gp_Dir(0, 0, 1)), radius, z1 - z0).Shape();
}

TopoDS_Shape drill(const SolidHole& h) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, h.z), gp_Dir(h.dx, h.dy, h.dz)), h.diameter / 2, h.depth)
        .Shape();
}

// The outside's half-width across x and y at z (the flared wall's, the
// guide's below the joint plate).
std::pair<double, double> outside_at(const HornSolid& s, double z) {
    if (!s.profile.empty()) {
        const double r = profile_outside(s, z);
        return {r, r};
    }
    if (z <= 0) return {s.throat_a / 2 + s.wall, (s.conical ? s.throat_a : s.throat_b) / 2 + s.wall};
    const double f = z / s.length;
    return {s.outer_throat_x + (s.outer_mouth_x - s.outer_throat_x) * f,
            s.outer_throat_y + (s.outer_mouth_y - s.outer_throat_y) * f};
}

// The keys of the print's cuts: four lugs across each, on the walls'
// outside at +-x and +-y, reaching in to the wall's inside (the bore, cut
// after them, takes what reaches further); their pins' holes are drilled
// once the bore is cut.
// One boolean of the shape with all its tools at once: far faster than one
// a tool for the many lugs and pins of a long print.
template <typename Operation>
TopoDS_Shape with_all(const TopoDS_Shape& shape, const std::vector<TopoDS_Shape>& tools) {
    if (tools.empty()) return shape;
    TopTools_ListOfShape arguments, tool_list;
    arguments.Append(shape);
    for (const TopoDS_Shape& tool : tools) tool_list.Append(tool);
    Operation operation;
    operation.SetArguments(arguments);
    operation.SetTools(tool_list);
    operation.Build();
    return operation.Shape();
}

TopoDS_Shape with_lugs(const TopoDS_Shape& shape, const HornSolid& s, const std::vector<double>& cuts) {
    std::vector<TopoDS_Shape> lugs;
    for (const double z : cuts) {
        const auto [hx, hy] = outside_at(s, z + lug_height / 2);
        const auto [lx, ly] = outside_at(s, z - lug_height / 2);
        const double z0 = z - lug_height / 2, z1 = z + lug_height / 2, w = lug_side / 2;
        for (const int side : {-1, 1}) {
            const double x_in = side * (lx - s.wall), x_out = side * (hx + lug_side);
            const double y_in = side * (ly - s.wall), y_out = side * (hy + lug_side);
            lugs.push_back(BRepPrimAPI_MakeBox(gp_Pnt(std::min(x_in, x_out), -w, z0), gp_Pnt(std::max(x_in, x_out), w, z1))
                               .Shape());
            lugs.push_back(BRepPrimAPI_MakeBox(gp_Pnt(-w, std::min(y_in, y_out), z0), gp_Pnt(w, std::max(y_in, y_out), z1))
                               .Shape());
        }
    }
    return with_all<BRepAlgoAPI_Fuse>(shape, lugs);
}

// The pins' holes: through each lug along the axis, in the middle of its
// part outside the wall.
std::vector<SolidHole> pin_holes(const HornSolid& s, const std::vector<double>& cuts) {
    std::vector<SolidHole> holes;
    for (const double z : cuts) {
        const auto [hx, hy] = outside_at(s, z + lug_height / 2);
        const double z0 = z - lug_height / 2 - 0.01, depth = lug_height + 0.02;
        for (const int side : {-1, 1}) {
            holes.push_back({side * (hx + lug_side / 2), 0, z0, 0, 0, 1, lug_hole, depth});
            holes.push_back({0, side * (hy + lug_side / 2), z0, 0, 0, 1, lug_hole, depth});
        }
    }
    return holes;
}

// A section through the axis (in the x-z plane) revolved a full turn about it.
TopoDS_Shape revolved(const std::vector<ProfilePoint>& section) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const ProfilePoint& p : section) polygon.Add(gp_Pnt(p.r, 0, p.z));
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
}

// A body of revolution: its section revolved, the lugs on, the bores cut
// clear of them, the pins' holes and the probe's.
TopoDS_Shape build_revolved(const HornSolid& s, const std::vector<double>& cuts) {
    TopoDS_Shape shape = revolved(s.profile);
    if (!cuts.empty()) {
        shape = with_lugs(shape, s, cuts);
        std::vector<TopoDS_Shape> bores;
        for (const std::vector<ProfilePoint>& bore : s.bores) bores.push_back(revolved(bore));
        shape = with_all<BRepAlgoAPI_Cut>(shape, bores);
    }
    std::vector<TopoDS_Shape> pins;
    for (const SolidHole& h : pin_holes(s, cuts)) pins.push_back(drill(h));
    shape = with_all<BRepAlgoAPI_Cut>(shape, pins);
    if (s.probe.diameter > 0) shape = BRepAlgoAPI_Cut(shape, drill(s.probe)).Shape();
    return shape;
}

// The solid; with cuts, keyed across each for a print in parts.
TopoDS_Shape build(const HornSolid& s, const std::vector<double>& cuts = {}) {
    if (!s.profile.empty()) return build_revolved(s, cuts);
    const double t = s.wall, plate_bottom = -s.plate_thickness, short_inside = plate_bottom - s.feed_length;
    // The bore runs on past the mouth, its flare carried on, so that the
    // mouth is cut open cleanly.
    const double past = t + 1, grow = past / s.length;
    TopoDS_Shape outside, bore, plate;
    if (s.conical) {
        const double r = s.throat_a / 2, R = s.mouth_a / 2, ro = r + t;
        outside = loft({circle(ro, short_inside - t), circle(ro, plate_bottom / 2), circle(s.outer_throat_x, 0),
                        circle(s.outer_mouth_x, s.length)});
        bore = loft({circle(r, short_inside), circle(r, 0), circle(R + (R - r) * grow, s.length + past)});
        plate = disc(s.plate_x / 2, plate_bottom, 0);
    } else {
        const double ha = s.throat_a / 2, hb = s.throat_b / 2, hA = s.mouth_a / 2, hB = s.mouth_b / 2;
        // Below the plate's middle the guide's outside; the step to the
        // horn's outside is within the plate.
        outside = loft({rectangle(ha + t, hb + t, short_inside - t), rectangle(ha + t, hb + t, plate_bottom / 2),
                        rectangle(s.outer_throat_x, s.outer_throat_y, 0),
                        rectangle(s.outer_mouth_x, s.outer_mouth_y, s.length)});
        bore = loft({rectangle(ha, hb, short_inside), rectangle(ha, hb, 0),
                     rectangle(hA + (hA - ha) * grow, hB + (hB - hb) * grow, s.length + past)});
        plate = slab(s.plate_x / 2, s.plate_y / 2, plate_bottom, 0);
    }
    TopoDS_Shape shape = BRepAlgoAPI_Fuse(outside, plate).Shape();
    if (!cuts.empty()) shape = with_lugs(shape, s, cuts);
    shape = BRepAlgoAPI_Cut(shape, bore).Shape();
    for (const SolidHole& h : s.plate_holes) shape = BRepAlgoAPI_Cut(shape, drill(h)).Shape();
    std::vector<TopoDS_Shape> pins;
    for (const SolidHole& h : pin_holes(s, cuts)) pins.push_back(drill(h));
    shape = with_all<BRepAlgoAPI_Cut>(shape, pins);
    if (s.probe.diameter > 0) shape = BRepAlgoAPI_Cut(shape, drill(s.probe)).Shape();
    return shape;
}

void write(const ModelRequest& request, ModelResult& result) {
    const TopoDS_Shape shape = build(request.solid);
    result.valid = !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
    // Closed: one solid, every shell of it closed (each edge shared by two faces).
    int solids = 0, open_shells = 0;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) ++solids;
    for (TopExp_Explorer shell(shape, TopAbs_SHELL); shell.More(); shell.Next())
        if (!BRep_Tool::IsClosed(shell.Current())) ++open_shells;
    result.closed = !shape.IsNull() && solids == 1 && open_shells == 0;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    result.volume = props.Mass();
    if (!result.valid) {
        result.failure = "OpenCascade did not make a valid solid of the horn";
        return;
    }
    if (!request.step_path.empty()) {
        STEPControl_Writer writer;
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        Interface_Static::SetCVal("write.step.unit", "MM");
        if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone ||
            writer.Write(request.step_path.c_str()) != IFSelect_RetDone) {
            result.failure = "OpenCascade could not write the STEP file";
            return;
        }
    }
    auto write_stl = [&](const TopoDS_Shape& part, const std::string& path) {
        // Chords within the request's deviation of the surfaces, angles within 5 degrees.
        BRepMesh_IncrementalMesh mesh(part, request.chord_mm, false, 5 * M_PI / 180, true);
        StlAPI_Writer writer;
        writer.ASCIIMode() = false;
        if (!writer.Write(part, path.c_str())) result.failure = "OpenCascade could not write the STL file";
    };
    if (!request.stl_path.empty()) write_stl(shape, request.stl_path);
    if (!request.part_paths.empty()) {
        // The print in parts: the lugs on, then the solid split at once by
        // the cuts' planes, each piece going to the part its middle lies in.
        const HornSolid& s = request.solid;
        const TopoDS_Shape keyed = build(s, request.cut_z);
        const double reach = 2 * std::max({s.outer_mouth_x, s.outer_mouth_y, s.plate_x, s.plate_y}) + 4 * lug_side;
        TopTools_ListOfShape arguments, planes;
        arguments.Append(keyed);
        for (const double z : request.cut_z)
            planes.Append(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), -reach, reach, -reach, reach).Face());
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(arguments);
        splitter.SetTools(planes);
        splitter.Build();
        if (!splitter.IsDone()) {
            result.failure = "OpenCascade could not cut the print into parts";
            return;
        }
        BRep_Builder builder;
        std::vector<TopoDS_Compound> parts(request.part_paths.size());
        std::vector<int> pieces(parts.size(), 0);
        for (TopoDS_Compound& part : parts) builder.MakeCompound(part);
        for (TopExp_Explorer piece(splitter.Shape(), TopAbs_SOLID); piece.More(); piece.Next()) {
            // Its centre of mass lies within its height, between its two cuts.
            GProp_GProps props;
            BRepGProp::VolumeProperties(piece.Current(), props);
            const double middle = props.CentreOfMass().Z();
            const std::size_t k = std::upper_bound(request.cut_z.begin(), request.cut_z.end(), middle) - request.cut_z.begin();
            if (k >= parts.size()) continue;
            builder.Add(parts[k], piece.Current());
            ++pieces[k];
        }
        for (std::size_t k = 0; k < parts.size() && result.failure.empty(); ++k) {
            if (pieces[k] != 1 || !BRepCheck_Analyzer(parts[k]).IsValid())
                result.failure = "OpenCascade did not make a valid part of the print";
            else write_stl(parts[k], request.part_paths[k]);
        }
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void vantorix_write_horn_model(const ModelRequest* request,
                                                                                ModelResult* result) {
    try {  // OpenCascade reports its failures as exceptions: they end here, as a reason.
        // Its writers' statistics would go to standard output, which is the
        // report's (and a script's JSON): no printer takes them.
        Message::DefaultMessenger()->ChangePrinters().Clear();
        write(*request, *result);
    } catch (const Standard_Failure& failure) {
        result->failure = std::string("OpenCascade: ") + failure.GetMessageString();
    } catch (...) {
        result->failure = "OpenCascade failed building the model";
    }
}
