/*
 * Keeps a label's shadow and backing, and a gauge's width, in step with their source each frame,
 * writing a property only when it differs.
 */
#include "content/play/DisplayDecor.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::play {

void TextEcho::refresh() {
    if (!m_txtSource)
        return;
    const std::string& text = m_txtSource->text();
    if (m_txtShadow) {
        if (m_txtShadow->text() != text)
            m_txtShadow->SetText(text);
        // The shrink of a long number applies to its shadow too.
        if (m_txtShadow->fontSize() != m_txtSource->fontSize())
            m_txtShadow->SetFontSize(m_txtSource->fontSize());
    }
    // Enabled equal to empty means the backing is in the wrong state, so only then is it switched.
    if (m_backing && m_backing->enabled() == text.empty())
        m_backing->SetEnabled(!text.empty());
}

void GaugeWidth::refresh() {
    if (!m_img)
        return;
    const float fill = m_img->fillAmount();
    const bool show = fill > 0.f;
    if (m_img->enabled() != show)
        m_img->SetEnabled(show);
    if (!show)
        return;
    engine::RectTransform* rt = m_img->rectTransform();
    engine::Vector2 size = rt->sizeDelta();
    // For widths of 20 to 220, a fill of 0.5 gives 120.
    const float width = m_fMinWidth + (m_fFullWidth - m_fMinWidth) * fill;
    if (size.x != width) {
        size.x = width;
        rt->SetSizeDelta(size);
    }
}

}  // namespace content::play
