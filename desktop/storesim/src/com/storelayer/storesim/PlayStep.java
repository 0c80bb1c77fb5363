package com.storelayer.storesim;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** One thing the player does to a shown ad, some virtual milliseconds after ShowAD. */
final class PlayStep {
    final String event;
    final long offsetMillis;

    private PlayStep(String event, long offsetMillis) {
        this.event = event;
        this.offsetMillis = offsetMillis;
    }

    /**
     * Parses "event@ms ..." (for example "show@0 click@800 close@1200"); an empty text is a
     * player who never sees the ad. Events must be ones the kind reports.
     */
    static List<PlayStep> parse(AdKind kind, String script) {
        List<PlayStep> steps = new ArrayList<>();
        String trimmed = script == null ? "" : script.trim();
        if (trimmed.isEmpty()) return Collections.unmodifiableList(steps);
        for (String token : trimmed.split("\\s+")) {
            int at = token.indexOf('@');
            if (at <= 0 || at == token.length() - 1) {
                throw new IllegalArgumentException("play step '" + token + "' is not event@ms");
            }
            String event = token.substring(0, at);
            long offset;
            try {
                offset = Long.parseLong(token.substring(at + 1));
            } catch (NumberFormatException e) {
                throw new IllegalArgumentException("play step '" + token + "' has no time", e);
            }
            if (offset < 0) {
                throw new IllegalArgumentException("play step '" + token + "' is in the past");
            }
            if (!kind.reports(event)) {
                throw new IllegalArgumentException(
                        "a " + kind.scriptName() + " ad does not report '" + event + "'");
            }
            steps.add(new PlayStep(event, offset));
        }
        return Collections.unmodifiableList(steps);
    }
}
