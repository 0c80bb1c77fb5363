package com.storelayer.tests;

/** Static factories in the shapes the toolkit calls: getInstance and Builder. */
public class Factories {
    /** getInstance answers null. */
    public static class NullInstance {
        public static NullInstance getInstance() {
            return null;
        }
    }

    /** getInstance and Builder take a name and answer a new object carrying it. */
    public static class Named {
        public final String name;

        private Named(String name) {
            this.name = name;
        }

        public static Named getInstance(String name) {
            return new Named(name);
        }

        public static Named Builder(String name) {
            return new Named(name + "-builder");
        }

        public String getName() {
            return name;
        }
    }

    /** getInstance and Builder fail with a known message. */
    public static class Failing {
        public static Failing getInstance() {
            throw new IllegalStateException("no instance today");
        }

        public static Failing Builder() {
            throw new IllegalStateException("no builder today");
        }
    }
}
