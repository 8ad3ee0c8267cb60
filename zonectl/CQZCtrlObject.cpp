/*
 * Presents the schedule bar to the host. Properties are read and set by dispatch identifier and
 * forwarded to the widget, and persistence converts between the host's property bag and QVariant
 * through ControlVariant. The widget's MouseDown and entry handlers are bound here, at
 * construction, and reach the host only once Advise has stored a sink. Calls that need the widget
 * return ZC_E_FAIL while m_control tests false, except GetIDOfName, which asks only the type
 * library.
 */
#include "zonectl/CQZCtrlObject.h"

#include "platform/ControlVariant.h"
#include "zonectl/CQZPropertySheet.h"
#include "zonectl/CQZTypeLibrary.h"

#include <array>

CQZCtrlObject::CQZCtrlObject()
{
    // The handlers capture this and stay silent until a sink is stored.
    m_control->SetMouseDownHandler(
        [this](int button, int shift, int x, int y) { FireMouseDown(button, shift, x, y); });
    m_control->SetEntryHandler([this](std::int32_t dispid) { FireEntry(dispid); });
}

ZcResult CQZCtrlObject::GetProperty(std::int32_t dispid, QVariant* value)
{
    return m_control ? m_control->GetProperty(dispid, value) : ZC_E_FAIL;
}

ZcResult CQZCtrlObject::SetProperty(std::int32_t dispid, const QVariant& value)
{
    return m_control ? m_control->SetProperty(dispid, value) : ZC_E_FAIL;
}

ZcResult CQZCtrlObject::GetIDOfName(const QString& name, std::int32_t* dispid)
{
    return CQZTypeLibrary::DispidOfName(name, dispid) ? ZC_S_OK : ZC_DISP_E_UNKNOWNNAME;
}

ZcResult CQZCtrlObject::Load(const ZcPropertyBag& bag)
{
    if (!m_control)
        return ZC_E_FAIL;
    const bool loaded = m_control->Load([&bag](const QString& name, QVariant* value) {
        ZcVariant stored{};
        // Names go to the bag as UTF-8, and only ZC_S_OK counts as found; a name not found makes
        // CQZState use its default.
        const bool found = bag.Read(bag.context, name.toUtf8().constData(), &stored) == ZC_S_OK;
        if (found)
            *value = ControlVariant::FromZc(stored);
        // The bag's variant is cleared whether or not it was found.
        ControlVariant::Clear(&stored);
        return found;
    });
    // False means some stored value had the wrong type and was reset to its default; the other
    // properties were still applied.
    return loaded ? ZC_S_OK : ZC_DISP_E_TYPEMISMATCH;
}

ZcResult CQZCtrlObject::Save(const ZcPropertyBag& bag)
{
    if (!m_control)
        return ZC_E_FAIL;
    const bool saved = m_control->Save([&bag](const QString& name, const QVariant& value) {
        ZcVariant stored{};
        // A value ControlVariant cannot convert stops the save at that property.
        if (!ControlVariant::ToZc(value, &stored))
            return false;
        const bool written = ZC_SUCCEEDED(bag.Write(bag.context, name.toUtf8().constData(), &stored));
        ControlVariant::Clear(&stored);
        return written;
    });
    return saved ? ZC_S_OK : ZC_E_FAIL;
}

ZcResult CQZCtrlObject::Advise(const ZcEventSink* sink)
{
    // A null sink clears the current one. A sink without Fire is refused, and the previous sink
    // stays.
    if (sink && !sink->Fire)
        return ZC_E_POINTER;
    // The sink is copied, so the host's struct need not outlive this call.
    m_sink = sink ? std::optional<ZcEventSink>(*sink) : std::nullopt;
    return ZC_S_OK;
}

void* CQZCtrlObject::Attach(void* parentWindow)
{
    CQZCtrl* control = m_control.AttachTo(parentWindow);
    // OnCreate runs once the window exists; it ignores later calls.
    if (control)
        control->OnCreate();
    return control;
}

ZcResult CQZCtrlObject::DoVerb(std::int32_t verb)
{
    if (!m_control)
        return ZC_E_FAIL;
    switch (verb) {
    case ZC_VERB_PRIMARY:
        m_control->setFocus();
        return ZC_S_OK;
    case ZC_VERB_PROPERTIES: {
        // The sheet is modal and works on this object and its widget.
        CQZPropertySheet sheet({this}, m_control.Get());
        sheet.exec();
        return ZC_S_OK;
    }
    default:
        return ZC_E_NOTIMPL;
    }
}

ZcResult CQZCtrlObject::IsDirty()
{
    if (!m_control)
        return ZC_E_FAIL;
    // ZC_S_FALSE reports that nothing changed since the last load or save.
    return m_control->IsModified() ? ZC_S_OK : ZC_S_FALSE;
}

void CQZCtrlObject::FireMouseDown(int button, int shift, int x, int y) const
{
    if (!m_sink)
        return;
    std::array<ZcVariant, 4> args{};
    // The arguments go out as four I4 values in the order button, shift, x, y.
    const int values[] = {button, shift, x, y};
    for (size_t i = 0; i < args.size(); ++i)
        args[i] = ZcVariant{ZC_VT_I4, values[i], nullptr};
    m_sink->Fire(m_sink->context, QZ::DISPID_MOUSEDOWN, args.data(), static_cast<std::int32_t>(args.size()));
}

void CQZCtrlObject::FireEntry(std::int32_t dispid) const
{
    if (!m_sink)
        return;
    // The single argument is the dispatch identifier of the entered property.
    const ZcVariant property{ZC_VT_I4, dispid, nullptr};
    m_sink->Fire(m_sink->context, ZC_EVENT_USER_ENTRY, &property, 1);
}
