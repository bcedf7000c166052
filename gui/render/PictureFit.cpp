/*
 * Sets drawing parameters to a picture's pixel size and turns the catalogue's junction point into
 * an anchor.
 */
#include "gui/render/PictureFit.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Image.h"
#include "gui/render/FieldServices.h"
#include "logic/Game.h"

namespace tovak::brakken::gui {

void fit_to_picture(FieldServices& desktop, const std::string& presentation, logic::ObjDrawingParams& params)
{
    const core::SharedImage image = desktop.image_cache().get_object_image(presentation);
    const boost::shared_ptr<logic::PresentationData> data = desktop.game().objs_data().presentation(presentation);
    // Sizes of zero are refused because the width and height are divisors below.
    if (!image || !data || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    const float width = static_cast<float>(image->GetWidth()), height = static_cast<float>(image->GetHeight());
    // The anchor is a fraction of the size: a 200 by 100 picture with its junction at (50, 80)
    // gets (0.25, 0.8).
    params.set_size({width, height}, {data->m_junction_point.x / width, data->m_junction_point.y / height});
}

} // namespace tovak::brakken::gui
