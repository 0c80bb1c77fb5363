package android.os;

import com.storelayer.desktop.AndroidDevice;

/** Desktop stand-in for the device's build information. */
public class Build {
    /** Version of the platform the app runs on. */
    public static class VERSION {
        /**
         * Final as on Android. Its value is read once, when the class initializes, from the
         * system property com.storelayer.desktop.sdkInt (AndroidDevice.initialSdkInt).
         */
        public static final int SDK_INT = AndroidDevice.initialSdkInt();
    }
}
