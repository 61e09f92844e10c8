/*
 * Small click handlers for pop-ups and simple panels, independent of one another. Those that play
 * a press effect are sequences and go on once its wait is over; the others act at once. Unlike the
 * menu panel buttons, they leave the Back button's state alone.
 */
#include "menus/popup_buttons.h"

#include "core/panel_anim.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

Sequence msgToParent::OnClick() {
    // Without HasEffect there is no wait, and ButtonEffect need not be set.
    if (HasEffect) co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // The text in msg picks the method on the receiver; with no Parent the press has no further
    // result.
    if (Parent) Parent->SendMessage(msg);
}

void PopupOkay::OnClick() {
    // Opened before the pop-up is hidden, so the panel is already there when the pop-up goes.
    OpenPanel(BackMenu.Get());
    fx::SetActive(MainPopUp, false);
}

Sequence ButtonTest::OnClick() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // The effect object is switched off by hand here, so it is hidden again before the next press.
    fx::SetActive(ButtonEffect, false);
}

void DemoButton::OnClick() { OpenPanel(isBack ? MyMenu.Get() : NextMenu.Get()); }

SL_REGISTER(msgToParent)
void msgToParent::Reflect(ClassInfo<msgToParent>& c) {
    using T = msgToParent;
    c.Name("msgToParent")
        .Field("Parent", &T::Parent)
        .Field("msg", &T::msg)
        .Field("HasEffect", &T::HasEffect)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Message("OnClick", &T::OnClick);
}

SL_REGISTER(PopupOkay)
void PopupOkay::Reflect(ClassInfo<PopupOkay>& c) {
    c.Name("PopupOkay")
        .Field("MainPopUp", &PopupOkay::MainPopUp)
        .Field("BackMenu", &PopupOkay::BackMenu)
        .Message("OnClick", &PopupOkay::OnClick);
}

SL_REGISTER(ButtonTest)
void ButtonTest::Reflect(ClassInfo<ButtonTest>& c) {
    c.Name("ButtonTest").Field("ButtonEffect", &ButtonTest::ButtonEffect).Message("OnClick", &ButtonTest::OnClick);
}

SL_REGISTER(DemoButton)
void DemoButton::Reflect(ClassInfo<DemoButton>& c) {
    c.Name("DemoButton")
        .Field("isBack", &DemoButton::isBack)
        .Field("NextMenu", &DemoButton::NextMenu)
        .Field("MyMenu", &DemoButton::MyMenu)
        .Message("OnClick", &DemoButton::OnClick);
}

}  // namespace sl
