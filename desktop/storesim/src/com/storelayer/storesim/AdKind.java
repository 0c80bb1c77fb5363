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
    SPLASH("splash", UnifiedVivoSplashAdListener.class, "timeover@5000"),
    BANNER("banner", UnifiedVivoBannerAdListener.class, ""),
    INTERSTITIAL("interstitial", UnifiedVivoInterstitialAdListener.class, "close@3000"),
    INTERSTITIAL_VIDEO(
            "interstitialVideo", UnifiedVivoInterstitialAdListener.class, "close@15000"),
    REWARD_VIDEO("rewardVideo", UnifiedVivoRewardVideoAdListener.class,
            "reward@15000 close@15500"),
    NATIVE_TEMPLATE("nativeTemplate", UnifiedVivoNativeExpressAdListener.class, "");

    private final String scriptName;
    private final Class<?> listenerType;
    private final String watchedToTheEnd;

    /**
     * `watchedToTheEnd`: what a player who watches the shown ad to its end does after the show,
     * "event@ms ..." from ShowAD; "" for an ad that never ends on its own.
     */
    AdKind(String scriptName, Class<?> listenerType, String watchedToTheEnd) {
        this.scriptName = scriptName;
        this.listenerType = listenerType;
        this.watchedToTheEnd = watchedToTheEnd;
    }

    public String scriptName() {
        return scriptName;
    }

    /** The interface the kind's listeners implement. */
    public Class<?> listenerType() {
        return listenerType;
    }

    String watchedToTheEnd() {
        return watchedToTheEnd;
    }

    /** The default play: the show, then the player watches to the end. */
    String defaultPlay() {
        return watchedToTheEnd.isEmpty() ? "show@0" : "show@0 " + watchedToTheEnd;
    }

    /** When the reward of a player who watches to the end comes, after ShowAD; -1: none. */
    long rewardAfterMillis() {
        for (PlayStep step : PlayStep.parse(this, watchedToTheEnd)) {
            if (step.event.equals("reward")) return step.offsetMillis;
        }
        return -1;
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
