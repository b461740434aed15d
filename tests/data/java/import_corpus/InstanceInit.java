package corpus;

import java.util.ArrayList;
import java.util.List;

public class InstanceInit {
  List<String> names = new ArrayList<>();

  {
    names.add("first");
  }

  // A second instance initialiser.
  {
    names.add("second");
  }

  InstanceInit() {
    names.add("ctor");
  }
}
