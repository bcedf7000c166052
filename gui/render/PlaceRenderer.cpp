/*
 * Draws a place of the level layout by finding its current presentation and the catalogue entry it
 * names. The methods look both up again in every call, so edits show without any notice to the
 * renderer. update() also writes the fitted parameters back into the place, and draw() then uses
 * them as stored.
 */
#include "gui/render/PlaceRenderer.h"

#include "gui/render/FieldServices.h"
#include "gui/render/PictureFit.h"
#include "gui/render/ShadowPoint.h"
#include "library/Logger.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/Place.h"

namespace tovak::brakken::gui {

namespace {
Logger g_place_log("Brakken.PlaceRenderer", Logger::info);
}

PlaceRenderer::PlaceRenderer(FieldServices* desktop, logic::Place* place)
    : BasicRenderer(desktop, 0), m_place(place), m_drawer(desktop)
{
    // The level is taken here already, so it is right before the first update.
    if (const logic::Presentation* presentation = current_presentation())
        m_draw_level = presentation->m_level;
}

bool PlaceRenderer::is_finished() const
{
    return !m_place || m_desktop->game().marking_mode() == logic::Game::kMarkingPlay;
}

logic::Presentation* PlaceRenderer::current_presentation() const
{
    if (!m_place || m_place->m_presentations.empty())
        return nullptr;
    // This points into the place's own container, so it is fetched for each call and not kept.
    return &m_place->m_presentations[m_place->current_index(m_desktop->game())];
}

const logic::ObjData* PlaceRenderer::drawn_entry() const
{
    // The place is not tested for null here; callers ask current_presentation() first, which does
    // that.
    const logic::ObjData* entry = m_desktop->game().objs_data().obj_data(m_place->m_obj_name).get();
    // A dynamic entry stands for no one picture: the place shows nothing and keeps its parameters.
    return entry && entry->m_kind != logic::ObjData::dynamic_kind ? entry : nullptr;
}

boost::shared_ptr<logic::PresentationData> PlaceRenderer::presentation_data() const
{
    const logic::ObjData* entry = current_presentation() ? drawn_entry() : nullptr;
    if (!entry)
        return {};
    return m_desktop->game().objs_data().presentation(logic::obj_data_presentation_name(*entry));
}

void PlaceRenderer::update(float /*dt*/)
{
    logic::Presentation* presentation = current_presentation();
    if (!presentation)
        return;
    m_plane = presentation->m_plane;
    m_draw_level = presentation->m_level;
    // The fit changes the stored presentation itself, not a copy.
    if (const logic::ObjData* entry = drawn_entry())
        fit_to_picture(*m_desktop, logic::obj_data_presentation_name(*entry), presentation->m_params);
}

void PlaceRenderer::draw(Engine::Graphics& g)
{
    const logic::Presentation* presentation = current_presentation();
    const logic::ObjData* entry = presentation ? drawn_entry() : nullptr;
    if (!entry)
        return;
    m_drawer.draw(g, logic::obj_data_presentation_name(*entry), m_desktop->game().field_position(*presentation),
        presentation->m_params, false);
}

void PlaceRenderer::draw_shadow(Engine::Graphics& g)
{
    const logic::Presentation* presentation = current_presentation();
    // The catalogue entry is not consulted, so a place that names a dynamic object still casts its
    // shadow although draw() shows nothing.
    if (!presentation)
        return;
    const boost::shared_ptr<logic::ShadowData> shadow = m_desktop->game().objs_data().shadow(m_place->m_shadow_name);
    if (!shadow)
        return;
    m_drawer.draw_shadow(g, m_place->m_shadow_name,
        shadow_point(m_desktop->game(), *presentation, *shadow, m_place->m_shadow_offset),
        presentation->m_shadow_params);
}

} // namespace tovak::brakken::gui
