package com.storelayer.test;

/** Members for the JNI checker's tests: each rule is broken against one of them. */
public final class JniRules {
    public int count = 3;
    public static int total = 5;
    public String label = "label";

    public JniRules() {}

    public int size() {
        return count;
    }

    public static int twice(int value) {
        return 2 * value;
    }

    public String echo(String text) {
        return text;
    }

    public static String join(String text, Integer number) {
        return text + number;
    }

    public static void fail() {
        throw new IllegalStateException("pending");
    }
}
