package android.os;

/** Desktop stand-in for the device's build information. */
public class Build {
    /** Version of the platform the app runs on. */
    public static class VERSION {
        public static final int DEFAULT_SDK_INT = 33;

        /** Not final here so that tests can play other devices (see AndroidDevice). */
        public static volatile int SDK_INT = DEFAULT_SDK_INT;
    }
}
