package com.storelayer.storesim;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** The six ad kinds, the name scripts use for each, and the player events each can report. */
public enum AdKind {
    SPLASH("splash", "show@0 timeover@5000", "show", "click", "skip", "timeover"),
    BANNER("banner", "show@0", "show", "click", "close"),
    INTERSTITIAL("interstitial", "show@0 close@3000", "show", "click", "close"),
    INTERSTITIAL_VIDEO("interstitialVideo", "show@0 close@15000", "show", "click", "close"),
    REWARD_VIDEO("rewardVideo", "show@0 reward@15000 close@15500", "show", "click", "close",
                 "reward"),
    NATIVE_TEMPLATE("nativeTemplate", "show@0", "show", "click", "close");

    private final String scriptName;
    private final String defaultPlay;
    private final List<String> events;

    AdKind(String scriptName, String defaultPlay, String... events) {
        this.scriptName = scriptName;
        this.defaultPlay = defaultPlay;
        this.events = Collections.unmodifiableList(Arrays.asList(events));
    }

    public String scriptName() {
        return scriptName;
    }

    String defaultPlay() {
        return defaultPlay;
    }

    boolean reports(String event) {
        return events.contains(event);
    }

    public static AdKind byScriptName(String name) {
        for (AdKind kind : values()) {
            if (kind.scriptName.equals(name)) return kind;
        }
        throw new IllegalArgumentException("unknown ad kind '" + name + "'; expected one of "
                + "splash, banner, interstitial, interstitialVideo, rewardVideo, nativeTemplate");
    }
}
