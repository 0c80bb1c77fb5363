package com.storelayer.storesim;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** The six ad kinds, the name scripts use for each, and the player events each can report. */
public enum AdKind {
    SPLASH("splash", "timeover@5000", "show", "click", "skip", "timeover"),
    BANNER("banner", "", "show", "click", "close"),
    INTERSTITIAL("interstitial", "close@3000", "show", "click", "close"),
    INTERSTITIAL_VIDEO("interstitialVideo", "close@15000", "show", "click", "close"),
    REWARD_VIDEO("rewardVideo", "reward@15000 close@15500", "show", "click", "close", "reward"),
    NATIVE_TEMPLATE("nativeTemplate", "", "show", "click", "close");

    private final String scriptName;
    private final String watchedToTheEnd;
    private final List<String> events;

    /**
     * `watchedToTheEnd`: what a player who watches the shown ad to its end does after the show,
     * "event@ms ..." from ShowAD; "" for an ad that never ends on its own.
     */
    AdKind(String scriptName, String watchedToTheEnd, String... events) {
        this.scriptName = scriptName;
        this.watchedToTheEnd = watchedToTheEnd;
        this.events = Collections.unmodifiableList(Arrays.asList(events));
    }

    public String scriptName() {
        return scriptName;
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
