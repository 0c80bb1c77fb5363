package com.storelayer.test;

/** Classes whose static initializers fail, for the bridge's static field reads. */
public final class BrokenStatics {
    private BrokenStatics() {}

    static boolean fail() {
        throw new IllegalStateException("initializer failed");
    }

    /** Read through its int field. */
    public static final class ForInt {
        private ForInt() {}

        public static int value = fail() ? 1 : 0;
    }

    /** Read through its object field. */
    public static final class ForObject {
        private ForObject() {}

        public static String text = fail() ? "a" : "b";
    }
}
