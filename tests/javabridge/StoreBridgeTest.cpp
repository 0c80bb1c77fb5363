#include "storelayer/javabridge/StoreBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AndroidTestFixture.h"

namespace store::testing {
namespace {

using storebridge::Class;
using storebridge::Method;

using StoreBridgeTest = AndroidTest;

// The simulated store ships every class and method the layer calls, under the same names a
// phone's bridge jar has: the contract and the simulator agree.
TEST_F(StoreBridgeTest, TheSimulatedStoreFulfilsTheWholeContract) {
    EXPECT_EQ(storebridge::Missing(storebridge::Contract()), std::vector<std::string>{});
    EXPECT_TRUE(storebridge::CheckStoreBridge());
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(StoreBridgeTest, OneLineNamesEverythingMissing) {
    const std::vector<Class> contract = {
        {"com.my.vivos.sdk.bridge.NoSuchBridge", {{"LoadAD", 4, false}}},
        {storebridge::kBannerAD,
         {{"LoadAD", 5, false},     // there
          {"LoadAD", 4, false},     // no overload with four parameters
          {"ShowAD", 0, true},      // there, but not static
          {"PauseAD", 0, false}}},  // not there at all
        {storebridge::kInitializer, {{"JumpGameCenter", 1, true}, {"Restart", 1, true}}},
        {"com.vivo.mobilead.NoSuchListener", {}},
    };
    const std::vector<std::string> missing = {
        "com.my.vivos.sdk.bridge.NoSuchBridge",
        "com.my.vivos.sdk.bridge.BannerADShowBridge.LoadAD(4)",
        "static com.my.vivos.sdk.bridge.BannerADShowBridge.ShowAD(0)",
        "com.my.vivos.sdk.bridge.BannerADShowBridge.PauseAD(0)",
        "static com.my.vivos.sdk.bridge.VivoSDKInitializer.Restart(1)",
        "com.vivo.mobilead.NoSuchListener",
    };
    EXPECT_EQ(storebridge::Missing(contract), missing);

    EXPECT_FALSE(storebridge::CheckStoreBridge(contract));
    std::string line = "Store bridge incomplete, missing: ";
    for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
    EXPECT_EQ(AllLines(), std::vector<std::string>{line});
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(StoreBridgeTest, WithoutJavaTheCheckSaysItCouldNotLook) {
    {
        const JavaUnbound unbound;
        EXPECT_FALSE(storebridge::CheckStoreBridge());
    }
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Store bridge could not be checked: no Java environment"});
}

}  // namespace
}  // namespace store::testing
