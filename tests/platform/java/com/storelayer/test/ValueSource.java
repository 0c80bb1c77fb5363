package com.storelayer.test;

/** Java callers of Values listeners. */
public final class ValueSource {
    private ValueSource() {}

    /** The String overload with `text`, then the Object overload with `value`. */
    public static void send(Values values, String text, Object value) {
        values.onValue(text);
        values.onValue(value);
    }
}
