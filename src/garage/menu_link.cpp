/*
 * Lets menu code set fields on buttons and drive the main camera by name, without including the
 * headers of the components involved. The three button setters go through SetField, so a renamed
 * class or field shows up as a warning at run time, not as a compile error.
 */
#include "garage/menu_link.h"

#include "fx/clip_control.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace sl::menu_link {
namespace {

// A null object is ignored silently; a missing component, an unknown field or a refused value is
// logged and changes nothing.
void SetField(GameObject* obj, const char* className, const char* field, const Value& value) {
    if (!obj) return;
    Component* c = obj->GetComponentByName(className);
    if (!c) {
        Log::Warning(std::string("no ") + className + " on " + obj->Name() + " to set " + field);
        return;
    }
    const TypeInfo::FieldInfo* f = c->Type().FindField(field);
    if (!f || !f->set(*c, value)) Log::Warning(std::string(className) + "." + field + " could not be set");
}

}  // namespace

void SetState(const Ref<GameObject>& backButton, int state) {
    SetField(backButton.Get(), "BackButton", "state", state);
}

void SetClickable(const Ref<GameObject>& backButton, bool clickable) {
    SetField(backButton.Get(), "BackButton", "Clickable", clickable);
}

void SetBackMenu(const Ref<GameObject>& popupButton, const Ref<GameObject>& backMenu) {
    SetField(popupButton.Get(), "PopupOkay", "BackMenu", Value::ObjectRef(backMenu));
}

void PlayCameraClip(const char* clip) {
    GameObject* cam = fx::MainCameraObject();
    // Sets the clip's time to 0 before playing, so it does not resume from an earlier position.
    fx::SetClipTime(cam, clip, 0.0f, 1.0f);
    fx::PlayClip(cam, clip);
}

void SendToCamera(const char* message) {
    if (GameObject* cam = fx::MainCameraObject()) cam->SendMessage(message);
}

}  // namespace sl::menu_link
