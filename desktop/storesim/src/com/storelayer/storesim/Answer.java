package com.storelayer.storesim;

import java.util.Collections;
import java.util.List;

/** What the simulated store answers to one call, and after how many virtual milliseconds. */
final class Answer {
    enum What {
        LOGIN, LOGIN_CANCEL, LOGOUT, // account, after InitBaseSDK
        REAL_NAME, REAL_NAME_FAILED, // RealNameInfo
        EXIT_CONFIRM, EXIT_CANCEL, NONE, // ExitGame (NONE: the dialog stays open)
        SUCCESS, FAILURE, FAILURE_NULL, // InitADSDK; FAILURE_NULL passes a null error
        FILL, SHOW_FAILURE, NO_FILL, NO_FILL_NULL // LoadAD
    }

    final What what;
    final long latencyMillis;
    String[] texts = new String[0];
    int code;
    boolean flag;
    String msg;
    List<PlayStep> play = Collections.emptyList();
    // What the scenario said, for the timeline and the end-of-run warnings.
    String label = "";

    Answer(What what, long latencyMillis) {
        if (latencyMillis < 0) throw new IllegalArgumentException("latency must not be negative");
        this.what = what;
        this.latencyMillis = latencyMillis;
    }

    Answer texts(String... values) {
        texts = values;
        return this;
    }

    Answer code(int value) {
        code = value;
        return this;
    }

    Answer flag(boolean value) {
        flag = value;
        return this;
    }

    Answer msg(String value) {
        msg = value;
        return this;
    }

    Answer play(List<PlayStep> steps) {
        play = steps;
        return this;
    }

    Answer label(String value) {
        label = value;
        return this;
    }

    /** The same answer after another latency. */
    Answer withLatency(long latency) {
        Answer copy = new Answer(what, latency);
        copy.texts = texts;
        copy.code = code;
        copy.flag = flag;
        copy.msg = msg;
        copy.play = play;
        copy.label = label;
        return copy;
    }
}
