package android.content.pm;

import android.util.AndroidException;

/**
 * Desktop stand-in: abstract, as on Android, with Android's two getPackageInfo overloads. The
 * desktop's installed packages are com.storelayer.desktop.DesktopPackageManager.
 */
public abstract class PackageManager {
    /** Thrown for a package that is not installed. */
    public static class NameNotFoundException extends AndroidException {
        private static final long serialVersionUID = 1L;

        public NameNotFoundException() {
            super();
        }

        public NameNotFoundException(String name) {
            super(name);
        }
    }

    public PackageManager() {}

    public abstract PackageInfo getPackageInfo(String packageName, int flags)
            throws NameNotFoundException;

    public abstract PackageInfo getPackageInfo(VersionedPackage versionedPackage, int flags)
            throws NameNotFoundException;
}
