/*
 * Gives other code the administrator's label from the frame's texts.
 */
#include "frame/session.h"

#include "frame/frame_texts.h"

namespace vartash::frame {

QString administratorLabel()
{
    return texts::administratorLabel();
}

} // namespace vartash::frame
