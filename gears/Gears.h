#pragma once
// The gears game: fixed axes, a start gear turning on one of them, a finish gear on another, and a
// column of loose gears the player sets onto free axes. A gear set on an axis meshes with the
// gears on the axes around it when their distance suits their sizes; the game is won once a chain
// of meshing gears joins the start axis to the finish axis.
#include "gears/Axis.h"
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::gears {

class Gear;
class GearsSettings;

class Gears : public ui::MiniGameBase {
public:
    Gears();
    // Stops the rotation sound.
    ~Gears() override;

    // Takes a copy of the GearsSettings it is given. Raises an error for a start or finish gear
    // type or point that the settings do not hold, a gear type without a base circle, a stock too
    // large to lay out, and a missing axis picture.
    void create(const ui::MiniGameSettingsBase& settings) override;
    void clear() override;
    void draw(Engine::Graphics& graphics) override;
    void on_select_press() override;
    void on_select_release() override;
    void on_context_press() override { }
    void on_context_release() override { }
    bool is_complete() override;
    void on_update(float dt) override;

    // Designer's switches: the edit mode places axes by placing gears.
    static constexpr int kPlayMode = 0;
    static constexpr int kEditMode = 1;
    void set_mode(int mode);
    int mode() const;
    void toggle_outlines();
    bool outlines_shown() const;
    // Writes the axes and the ends in the settings' attribute form; a file that cannot be written
    // is logged.
    void write_points(const std::string& file_name) const;

    // The board.
    const GearsSettings& settings() const;
    const std::vector<Axis>& axes() const;
    const std::vector<boost::shared_ptr<Gear>>& gears() const;
    int start_axis() const;
    // -1 unless the gear is on an axis; else the first axis that refers to it.
    int axis_of(const Gear& gear) const;
    math::Point2f axis_point(int index) const;
    // The live gear on the axis, or none.
    boost::shared_ptr<Gear> gear_on(int axis) const;
    boost::shared_ptr<Gear> gear_entry(const Gear& gear) const;
    math::Point2i mouse_position() const;

    // The rules.
    bool can_mesh(int type_a, int type_b, math::Point2f point_a, math::Point2f point_b) const;
    bool axes_mesh(int i, int j, bool attached_only) const;
    std::vector<unsigned int> neighbour_axes(int axis, bool attached_only) const;
    std::vector<boost::weak_ptr<Gear>> neighbour_gears(const Gear& gear, bool attached_only) const;
    bool connected(int from, int to, bool attached_only) const;
    bool is_driven(const Gear& gear) const;
    int nearest_free_axis(const Gear& gear) const;
    // The axis a released gear snaps to, -1 for none: the first free axis in reach where the gear
    // covers no other axis, overlaps no gear and closes no loop between gears already joined.
    int find_attach_axis(const Gear& gear) const;
    // One flag per axis: some gear would snap to it if let go now. Drawn as taken.
    std::vector<bool> attach_targets() const;

    // Handling.
    Gear* gear_at_mouse() const;
    void detach(Gear& gear);
    bool can_attach(const Gear& gear) const;
    void attach(Gear& gear);
    void attach_to_axis(const boost::shared_ptr<Gear>& gear, int axis);

    // The pictures of a free and of a taken axis.
    const boost::shared_ptr<Engine::MemoryImage>& axis_image() const;
    const boost::shared_ptr<Engine::MemoryImage>& axis_busy_image() const;

private:
    struct Impl_;
    struct Components;
    Components components() const;
    int find_attach_axis(const Gear& gear, const Components& components) const;
    void make_loose_gears();
    void remove_idle_axes();

    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::gears
