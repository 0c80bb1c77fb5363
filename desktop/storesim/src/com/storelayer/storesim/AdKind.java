package com.storelayer.storesim;

import com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener;
import com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener;
import com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener;
import com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener;
import com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener;

/**
 * The six ad kinds, the name scripts use for each, its listener interface and the player
 * events it can report: its listener's events other than a load's outcome (ready, failed).
 */
public enum AdKind {
    SPLASH("splash", UnifiedVivoSplashAdListener.class, "show@0 timeover@5000"),
    BANNER("banner", UnifiedVivoBannerAdListener.class, "show@0"),
    INTERSTITIAL("interstitial", UnifiedVivoInterstitialAdListener.class, "show@0 close@3000"),
    INTERSTITIAL_VIDEO(
            "interstitialVideo", UnifiedVivoInterstitialAdListener.class, "show@0 close@15000"),
    REWARD_VIDEO("rewardVideo", UnifiedVivoRewardVideoAdListener.class,
            "show@0 reward@15000 close@15500"),
    NATIVE_TEMPLATE("nativeTemplate", UnifiedVivoNativeExpressAdListener.class, "show@0");

    private final String scriptName;
    private final Class<?> listenerType;
    private final String defaultPlay;

    AdKind(String scriptName, Class<?> listenerType, String defaultPlay) {
        this.scriptName = scriptName;
        this.listenerType = listenerType;
        this.defaultPlay = defaultPlay;
    }

    public String scriptName() {
        return scriptName;
    }

    /** The interface the kind's listeners implement. */
    public Class<?> listenerType() {
        return listenerType;
    }

    String defaultPlay() {
        return defaultPlay;
    }

    boolean reports(String event) {
        if (event.equals("ready") || event.equals("failed")) return false;
        for (AdListenerEvents.Event declared : AdListenerEvents.of(listenerType)) {
            if (declared.name.equals(event)) return true;
        }
        return false;
    }
    public static AdKind byScriptName(String name) {
        for (AdKind kind : values()) {
            if (kind.scriptName.equals(name)) return kind;
        }
        throw new IllegalArgumentException("unknown ad kind '" + name + "'; expected one of "
                + "splash, banner, interstitial, interstitialVideo, rewardVideo, nativeTemplate");
    }
}
