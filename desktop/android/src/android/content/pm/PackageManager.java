package android.content.pm;

import java.util.HashMap;
import java.util.Map;

/**
 * Desktop stand-in: the installed packages with their version names. The activity installs its
 * own package; tests add or remove others.
 */
public class PackageManager {
    /** Thrown for a package that is not installed. */
    public static class NameNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;

        public NameNotFoundException() {
            super();
        }

        public NameNotFoundException(String name) {
            super(name);
        }
    }

    private final Map<String, String> versionNames = new HashMap<>();

    public synchronized PackageInfo getPackageInfo(String packageName, int flags)
            throws NameNotFoundException {
        if (!versionNames.containsKey(packageName)) {
            throw new NameNotFoundException(packageName);
        }
        PackageInfo info = new PackageInfo();
        info.packageName = packageName;
        info.versionName = versionNames.get(packageName);
        return info;
    }

    /** Installs a package, or changes the version name of an installed one. */
    public synchronized void installPackage(String packageName, String versionName) {
        versionNames.put(packageName, versionName);
    }

    public synchronized void removePackage(String packageName) {
        versionNames.remove(packageName);
    }
}
