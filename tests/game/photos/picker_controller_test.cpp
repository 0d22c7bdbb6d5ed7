#include "game/photos/picker_controller.h"

#include <gtest/gtest.h>

#include "engine/native/native_bridge.h"
#include "engine/render/texture.h"
#include "game/photos/photo_permissions.h"

namespace dotloom {
namespace {

class StandInPicker : public AbstractPickerController {
 public:
  // Reports success at once, and accepts an empty callback.
  void Init(Action<bool> initComplete) override {
    if (initComplete) initComplete(true);
  }
  void GetAllGalleryImagePaths() override {}
  void OpenGallery(Action<bool>) override {}
};

class PickerControllerTest : public testing::Test {
 protected:
  PickerControllerTest() {
    auto standIn = std::make_unique<StandInPicker>();
    m_standIn = standIn.get();
    PickerController::Instance().SetHandler(std::move(standIn));
  }
  ~PickerControllerTest() override { PickerController::Instance().SetHandler(std::make_unique<PickerAndroid>()); }

  StandInPicker* m_standIn = nullptr;
};

TEST_F(PickerControllerTest, AnOwnerHearsOfEachImageOnceHoweverOftenItSubscribes) {
  PickerController& picker = PickerController::Instance();
  const Object window;
  int first = 0, second = 0;
  std::string error;
  picker.Subscribe(&window, [&](std::shared_ptr<Texture>) { ++first; });
  // The same owner subscribes again, which replaces its first callbacks instead of adding to them:
  // one image then gives first 0 and second 1. The callbacks hold references to locals, so they
  // must not be called after the test returns.
  picker.Subscribe(&window, [&](std::shared_ptr<Texture>) { ++second; }, {}, [&](std::string why) { error = why; });
  m_standIn->OnGetImagePathComplete(Texture::Create(1, 1));
  m_standIn->OnGetImagePathError("not_image");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(error, "not_image");

  picker.UnSubscribe(&window);
  m_standIn->OnGetImagePathComplete(Texture::Create(1, 1));
  EXPECT_EQ(second, 1) << "the window's subscription ends with it";
}

// The gallery's files come from its two image tables, shared storage first: PNG and JPEG only, whatever the case of
// their ending, as file addresses. A picker not yet set up says so first; a table that fails leaves what came before.
TEST(PickerAndroidTest, TheGalleryListIsItsPngAndJpegFilesAsFileAddresses) {
  const Object device;
  bool internalFails = false;
  NativeBridge::Register(&device, "android.provider.MediaStore$Images$Media", "managedQuery",
                         [&](const std::string& table, const std::string& column) {
                           EXPECT_EQ(column, "_data");
                           if (table == "EXTERNAL_CONTENT_URI") {
                             // The .gif and the name without an ending must drop out; the
                             // upper-case .PNG must stay.
                             return std::vector<std::string>{"/p/a.PNG", "/p/b.jpeg", "/p/c.gif", "/p/d.jpg", "/p/e"};
                           }
                           if (internalFails) throw std::runtime_error("no such table");
                           return std::vector<std::string>{"/q/f.png"};
                         });
  PickerAndroid picker;
  const Object listener;
  std::vector<std::string> heard;
  picker.GetImageListPathError.Add(&listener, [&] { heard.emplace_back("error"); });
  picker.GetImageListPathComplete.Add(&listener, [&](std::vector<std::string> paths) {
    for (const std::string& path : paths) heard.push_back(path);
  });
  picker.GetAllGalleryImagePaths();
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "file:////p/a.PNG", "file:////p/b.jpeg", "file:////p/d.jpg",
                                             "file:////q/f.png"}));

  heard.clear();
  picker.IsInit = true;
  internalFails = true;
  picker.GetAllGalleryImagePaths();
  // Now the "error" is the second table's failure. It is heard before the first table's paths, so
  // the paths are handed over only after both tables have been asked.
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "file:////p/a.PNG", "file:////p/b.jpeg", "file:////p/d.jpg"}));
}

TEST(PhotoPermissionsTest, TheGalleryAsksForMediaImagesFromApiLevel33) {
  EXPECT_STREQ(PhotoPermissions::GalleryPermission(32), "android.permission.READ_EXTERNAL_STORAGE");
  EXPECT_STREQ(PhotoPermissions::GalleryPermission(33), "android.permission.READ_MEDIA_IMAGES");
}

}  // namespace
}  // namespace dotloom
