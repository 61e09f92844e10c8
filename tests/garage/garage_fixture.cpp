#include "garage_fixture.h"

namespace sl::test {

// Registered under the menu's own class names, which is how the car screens find them.
SL_REGISTER(BackButtonProbe)
void BackButtonProbe::Reflect(ClassInfo<BackButtonProbe>& c) {
    c.Name("BackButton")
        .Field("state", &BackButtonProbe::state)
        .Field("Clickable", &BackButtonProbe::Clickable)
        .Message("OnClick", &BackButtonProbe::OnClick);
}

SL_REGISTER(PopupOkayProbe)
void PopupOkayProbe::Reflect(ClassInfo<PopupOkayProbe>& c) {
    c.Name("PopupOkay").Field("BackMenu", &PopupOkayProbe::BackMenu);
}

SL_REGISTER(TestDriveProbe)
void TestDriveProbe::Reflect(ClassInfo<TestDriveProbe>& c) {
    c.Name("TestDrive").Message("GetCarIndex", &TestDriveProbe::GetCarIndex);
}

SL_REGISTER(CameraProbe)
void CameraProbe::Reflect(ClassInfo<CameraProbe>& c) {
    // Keeps its own class name, unlike the others; just its two messages are reflected.
    c.Name("CameraProbe").Message("EnableCam", &CameraProbe::EnableCam).Message("DisableCam", &CameraProbe::DisableCam);
}

}  // namespace sl::test
