// The game's saved records as C# classes, read and written by the runtime's own binary formatter: the other side of
// the format, which reads a folder that the game wrote and writes one for the game to read.
//
//   mono Dotloom.exe read DIR          reads every object file under DIR, prints what it holds, fails on any it cannot
//   mono Dotloom.exe rewrite DIR OUT   reads every object file under DIR and writes it again under OUT, with the
//                                      changes that `Rewrite` lists; other files are copied
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

public enum AccessStatus { Free = 0, Premium = 1 }
public enum PhotoSource { Unknown = 0, Album = 1, Camera = 2, Selfie = 3 }
public enum EventCore { Default = 0 }
public enum CategoryType { All = 0 }
public enum FieldType {
  MetaCoins = 0, MetaProgress = 1, IsMetaEnd = 2, GoalGroupId = 3, GoalGroupCount = 4, LastGoalIsComplete = 5,
  LastDataGoalComplete = 6, FreezeGoalGroupId = 7, IsGoalTruncated = 8, TgSegment = 9, TgSegmentLastDate = 10,
  TgSegmentStartDate = 11
}

[Serializable] public class SerializableRect { public float X { get; set; } public float Y { get; set; } public float Width { get; set; } public float Height { get; set; } }
[Serializable] public class SerializableVector3 { public float X { get; set; } public float Y { get; set; } public float Z { get; set; } }
[Serializable] public class SerializableQuaternion { public float X { get; set; } public float Y { get; set; } public float Z { get; set; } public float W { get; set; } }

[Serializable]
public class ImageInfo {
  public string Name { get; set; }
  public string Id { get; set; }
  public int IdHash { get; set; }
  public AccessStatus AccessStatus { get; set; }
  public bool Is3D { get; set; }
  public string Source { get; set; }
  public int Popularity { get; set; }
  public int PublicDate { get; set; }
  public short Category { get; set; }
  public List<short> Tags { get; set; }
  public string BonusPack;
  public int Segment;
  public int PolyOrder;
  public bool IsAnimated;
  public bool IsMysteryPicture;
  public long Likes;
  public bool Glitters { get; set; }
}
[Serializable] public class DailyImageInfo : ImageInfo { public DateTime DateTime { get; set; } }
[Serializable] public class BonusImageInfo : ImageInfo { public string Pack { get; set; } }
[Serializable]
public class BookImageInfo : ImageInfo {
  public int BookId { get; set; }
  public int IndexInBook { get; set; }
  public string Pack { get; set; }
  public AccessStatus BookAccessStatus { get; set; }
}

[Serializable] public class ShortVector2 { public short X { get; set; } public short Y { get; set; } }
[Serializable] public class HistoryStep { public List<ShortVector2> Vectors { get; set; } }

public interface ISavedWorkData { string Id { get; } ImageInfo ImageInfo { get; } bool Completed { get; } }

[Serializable]
public class SavedWorkData : ISavedWorkData {
  public string Id { get; set; }
  public ImageInfo ImageInfo { get; set; }
  public string FileName { get; set; }
  public byte[] Preview { get; set; }
  public bool Completed { get; set; }
  public int FilterId { get; set; }
  public int SequenceLevel { get; set; }
  public int MaxSequenceLevel { get; set; }
  public int LastSequenceIndex { get; set; }
  public bool WasCompleted { get; set; }
  public bool EmptyProgress { get; set; }
  public List<int> ColorUse { get; set; }
  public SerializableRect UvRect { get; set; }
  public List<HistoryStep> History { get; set; }
  [NonSerialized] private object m_history;
  public int TimeToWork { get; set; }
  public int CountUsedBomb { get; set; }
  public int CountUsedLasso { get; set; }
  public bool IsEventImage { get; set; }
  public int AttemptsCount { get; set; }
  public bool IsMeta { get; set; }
  public object LiveHistory { get { return m_history; } }
}

[Serializable]
public class SavedWorkData3D : ISavedWorkData {
  public string Id { get; set; }
  public ImageInfo ImageInfo { get; set; }
  public string FileName { get; set; }
  public byte[] Preview { get; set; }
  public bool Completed { get; set; }
  public int FilterId { get; set; }
  public int SequenceLevel { get; set; }
  public int MaxSequenceLevel { get; set; }
  public int LastSequenceIndex { get; set; }
  public TimeSpan ColoringTime { get; set; }
  public bool WasCompleted { get; set; }
  public bool EmptyProgress { get; set; }
  public bool IsEventImage { get; set; }
  public List<int> ColorUse { get; set; }
  public int CountUsedBomb { get; set; }
  public int CountUsedLasso { get; set; }
  public SerializableRect UvRect { get; set; }
  public List<HistoryStep> History { get; set; }
  [NonSerialized] private object m_history;
  public List<bool> Progress { get; set; }
  public int TimeToWork { get; set; }
  public int AttemptsCount { get; set; }
  public bool IsMeta { get; set; }
  public object LiveHistory { get { return m_history; } }
}

[Serializable]
public class SavedWorkInfo {
  public string Id { get; set; }
  public string ImageInfoId { get; set; }
  public DateTime DateTime { get; set; }
  public bool Completed { get; set; }
  public bool IsPhoto { get; set; }
  public bool Is3D { get; set; }
  public int FilterId { get; set; }
  public bool IsCloudUpdated { get; set; }
  public bool IsBook { get; set; }
  public int IndexInBook { get; set; }
  public int BookId { get; set; }
  public bool IsEmptyProgress { get; set; }
  public int PixelCount { get; set; }
  public int PixelCurrentCount { get; set; }
  public bool IsEventImage { get; set; }
  public bool IsWasCompleted { get; set; }
  public bool IsMeta { get; set; }
  public DateTime LastGameQuit { get; set; }
  public List<string> BookListID { get; set; }
}

[Serializable]
public class PhotoInfo {
  public string Id { get; set; }
  public PhotoSource Source { get; set; }
  public bool IsCloudUpdated { get; set; }
}

[Serializable]
public class CloudInfo {
  private Dictionary<string, List<SavedWorkInfo>> m_dict;
  private Dictionary<string, List<SavedWorkInfo>> m_deleteDict;
  private List<PhotoInfo> m_photoList;
  private List<PhotoInfo> m_photoDeleteList;
  public CloudInfo(Dictionary<string, List<SavedWorkInfo>> dict, Dictionary<string, List<SavedWorkInfo>> deleted,
                   List<PhotoInfo> photos, List<PhotoInfo> deletedPhotos) {
    m_dict = dict; m_deleteDict = deleted; m_photoList = photos; m_photoDeleteList = deletedPhotos;
  }
  public Dictionary<string, List<SavedWorkInfo>> Dict { get { return m_dict; } }
  public List<PhotoInfo> Photos { get { return m_photoList; } }
}

[Serializable]
public class OldSaveDataDictionary<TKey, TValue> : Dictionary<TKey, TValue> {
  public OldSaveDataDictionary() {}
  protected OldSaveDataDictionary(SerializationInfo info, StreamingContext context) : base(info, context) {}
  public override void OnDeserialization(object sender) {
    try { base.OnDeserialization(sender); } catch (Exception) {}
  }
}

[Serializable] public class BoostersData { public int Bombs; public int Wands; public int Timestamp; public int CellsFinders; }

[Serializable]
public class GlitterData {
  public int GlitterType;
  public int? GlitterTypeWinner;
  public long? GlitterStartTs;
  public long? GlitterFinishTs;
  public int Timestamp;
}

[Serializable]
public class GameProgress {
  public int ModifiedDate;
  public Dictionary<string, int> MetaProgress = new Dictionary<string, int>();
  public bool IsMetaEnd;
  public int EarnedCoins;
  public int SpentCoins;
  public int MetaFinishDate;
  public bool IsShowedMetaTutor;
  public bool IsShowedMetaTutorFinger;
  private Dictionary<FieldType, int> m_dateFields = new Dictionary<FieldType, int>();
  public Dictionary<FieldType, int> DateFields { get { return m_dateFields; } }
}

[Serializable] public class CashImage { public byte[] Bytes { get; set; } }

[Serializable]
public class CustomVox {
  public byte[] vox;
  public Dictionary<int, int> colorCount;
  public long MaxVisibleCount;
  public string JSONCustomVoxPositionKey;
  public string JSONCustomVoxRotationKey;
  public string JSONCustomVoxCountVisibleKey;
  public string JSONCustomVoxColorCountKey;
  public string JSONCustomVoxOrigrnalKey;
  public string JSONCustomVoxCamSizeKey;
  public SerializableVector3 Position { get; set; }
  public SerializableQuaternion Rotation { get; set; }
  public float CamSize { get; set; }
}

[Serializable] public class ImageCounterInfo { public int hashId; public string Id; public int Count; }
[Serializable] public class ImageCounters { public List<ImageCounterInfo> counters; }

[Serializable]
public class ViewInfo {
  public int hashId; public string id; public int allViews; public int viewsBeforeOpen; public List<string> zoomEvents;
  public bool glitterToggleOnEventSent; public bool glitterToggleOffEventSent;
}

[Serializable] public class OneLanguageLockitInfo { public string m_lang; public Dictionary<string, string> m_dict; public string locale; }

[Serializable]
public class ApiUrlInfo { public string ApiUrl { get; set; } public List<string> DataUrls { get; set; } public string DataUrl { get; set; } }

[Serializable]
public class BookInfo {
  public int BookId; public string BookName; public bool Premium; public bool Promo; public string BgColor;
  public string ButtonColor; public string Text; public string ButtonText;
}
[Serializable] public class BooksInfo { public List<BookInfo> BookInfos; }

[Serializable]
public class CategoryInfo {
  public int Id { get; set; } public string CategoryName { get; set; } public string Lockey { get; set; }
  public CategoryType CategoryType { get; set; }
}
[Serializable]
public class CategoriesInfo { public List<CategoryInfo> m_caterories; public List<CategoryInfo> caterories; public List<CategoryInfo> _categoriesSorted; }

[Serializable]
public class ImagesInfo {
  public int Version { get; set; }
  public List<ImageInfo> images; public List<DailyImageInfo> dailyImages; public List<BonusImageInfo> bonusImages;
  public List<BookImageInfo> bookImages; public List<ImageInfo> m_images;
}
[Serializable] public class LocalImagesInfoContainer { public List<ImageInfo> CurrentImages; }

[Serializable] public class EventReward { public List<string> RewardBonusPack; public List<int> RewardBoosters; }
[Serializable] public class EventTarget { public List<ImageInfo> TargetImagePack; public EventReward TargetRewards; public string TargetBonusPack; }
[Serializable] public class EventStage { public List<EventTarget> Targets; }
[Serializable]
public class EventInfo {
  public List<EventStage> Stages;
  public string TimeToStart, TimeToFinish, NameEvent, TimeToBanner;
  public EventCore EventType;
  public string AnalyticsEvents, IconId, RewardPack, ColorPanel, ColorBack, ColorGradientTop, ColorGradientBottom,
      TitleStartEventKey, TitleCompletePanelEventKey, eventPush1Title, eventPush1Message, eventPush2Title,
      eventPush2Message, eventPush3Title, eventPush3Message, eventPush4Title, eventPush4Message, eventPush5Title,
      eventPush5Message;
}

namespace PFH.Scripts.Data {
[Serializable]
public class PfhEventProgress {
  public int ThroughLevelIdx; public int MilestoneIdx; public int CompletedLevels; public bool IsCompleted;
  public bool PendingImageCompletion; public int PendingMilestoneReward; public int BonusPicturesOpenedAmount;
  public string LastOpenedBonusImageId; public bool ResultPopupShown;
}
}

public static class SavedFiles {
  static readonly BinaryFormatter Formatter = new BinaryFormatter();

  // The format's header: record 0, the root's id and -1 for no headers, then version 1.0.
  static bool IsObjectFile(string path) {
    var head = new byte[17];
    using (var stream = File.OpenRead(path)) {
      if (stream.Read(head, 0, head.Length) < head.Length) return false;
    }
    return head[0] == 0 && BitConverter.ToInt32(head, 9) == 1 && BitConverter.ToInt32(head, 13) == 0;
  }

  // The running game's lock and socket are no files to read or copy.
  static IEnumerable<string> Files(string folder) {
    return Directory.GetFiles(folder, "*", SearchOption.AllDirectories)
        .Where(path => !Path.GetFileName(path).StartsWith("instance."))
        .OrderBy(path => path, StringComparer.Ordinal);
  }

  static string Relative(string folder, string path) { return path.Substring(folder.Length).TrimStart('/'); }

  static object Load(string path) { using (var stream = File.OpenRead(path)) return Formatter.Deserialize(stream); }
  static void Save(string path, object record) {
    Directory.CreateDirectory(Path.GetDirectoryName(path));
    using (var stream = File.Create(path)) Formatter.Serialize(stream, record);
  }

  static string Flag(bool value) { return value ? "1" : "0"; }

  static int Cells(List<HistoryStep> steps) { return steps == null ? 0 : steps.Sum(step => step.Vectors.Count); }

  static string DescribePicture(ImageInfo picture) {
    if (picture == null) return "picture=none";
    var text = string.Format("picture={0} kind={1} hash={2} tags={3} pack={4}", picture.Id, picture.GetType().Name,
                             picture.IdHash, picture.Tags == null ? 0 : picture.Tags.Count, picture.BonusPack);
    var daily = picture as DailyImageInfo;
    if (daily != null) text += " day=" + daily.DateTime.ToString("yyyy-MM-dd");
    var book = picture as BookImageInfo;
    if (book != null) text += string.Format(" book={0}/{1}", book.BookId, book.IndexInBook);
    var bonus = picture as BonusImageInfo;
    if (bonus != null) text += " bonus=" + bonus.Pack;
    return text;
  }

  static IEnumerable<string> Describe(string name, object record) {
    var work = record as SavedWorkData;
    if (work != null) {
      yield return string.Format("work {0} {1} completed={2} steps={3} cells={4} preview={5}", work.Id,
                                 DescribePicture(work.ImageInfo), Flag(work.Completed),
                                 work.History == null ? 0 : work.History.Count, Cells(work.History),
                                 work.Preview == null ? 0 : work.Preview.Length);
      yield break;
    }
    var model = record as SavedWorkData3D;
    if (model != null) {
      yield return string.Format("work {0} {1} completed={2} cubes={3} coloured={4}", model.Id,
                                 DescribePicture(model.ImageInfo), Flag(model.Completed), model.Progress.Count,
                                 model.Progress.Count(cube => cube));
      yield break;
    }
    var index = record as Dictionary<string, List<SavedWorkInfo>>;
    if (index != null) {
      foreach (var entry in index) {
        foreach (var row in entry.Value) {
          yield return string.Format(
              "row {0} {1} work={2} completed={3} 3d={4} book={5}/{6}/{7} photo={8} cells={9}/{10} lists={11}", name,
              entry.Key, row.Id, Flag(row.Completed), Flag(row.Is3D), Flag(row.IsBook), row.BookId, row.IndexInBook,
              Flag(row.IsPhoto), row.PixelCurrentCount, row.PixelCount,
              row.BookListID == null ? "none" : string.Join(",", row.BookListID));
        }
      }
      yield break;
    }
    var photos = record as List<PhotoInfo>;
    if (photos != null) {
      foreach (var photo in photos.Where(photo => photo != null)) {
        yield return string.Format("photo {0} {1} {2}", name, photo.Id, photo.Source);
      }
      yield break;
    }
    var settings = record as Dictionary<string, string>;
    if (settings != null) {
      foreach (var entry in settings) yield return string.Format("setting {0}={1}", entry.Key, entry.Value);
      yield break;
    }
    var cloud = record as CloudInfo;
    if (cloud != null) {
      yield return string.Format("cloud rows={0} photos={1}", cloud.Dict.Sum(entry => entry.Value.Count),
                                 cloud.Photos.Count);
      yield break;
    }
    var boosters = record as BoostersData;
    if (boosters != null) {
      yield return string.Format("boosters bombs={0} wands={1} finders={2}", boosters.Bombs, boosters.Wands,
                                 boosters.CellsFinders);
      yield break;
    }
    var progress = record as GameProgress;
    if (progress != null) {
      yield return string.Format("progress earned={0} spent={1} finish={2} fields={3} metaEnd={4}",
                                 progress.EarnedCoins, progress.SpentCoins, progress.MetaFinishDate,
                                 progress.DateFields.Count, progress.DateFields[FieldType.IsMetaEnd]);
      yield break;
    }
    var glitter = record as GlitterData;
    if (glitter != null) {
      yield return string.Format("glitter type={0} winner={1}", glitter.GlitterType, glitter.GlitterTypeWinner);
      yield break;
    }
    var vox = record as CustomVox;
    if (vox != null) {
      yield return string.Format("model {0} cubes={1} colours={2} size={3} turned={4}", name, vox.MaxVisibleCount,
                                 vox.colorCount.Count, vox.CamSize, vox.Rotation.W);
      yield break;
    }
    var categories = record as CategoriesInfo;
    if (categories != null) {
      foreach (var category in categories.m_caterories) {
        yield return string.Format("category {0} {1} {2}", category.Id, category.CategoryName, category.Lockey);
      }
      yield break;
    }
    var eventProgress = record as PFH.Scripts.Data.PfhEventProgress;
    if (eventProgress != null) {
      yield return string.Format("event level={0} last={1}", eventProgress.ThroughLevelIdx,
                                 eventProgress.LastOpenedBonusImageId);
      yield break;
    }
    var set = record as HashSet<string>;
    if (set != null) {
      yield return string.Format("set {0} {1}", name, string.Join(",", set.OrderBy(id => id, StringComparer.Ordinal)));
      yield break;
    }
    yield return string.Format("read {0} {1}", name, record.GetType().Name);
  }

  static int Read(string folder) {
    int failures = 0;
    foreach (var path in Files(folder).Where(IsObjectFile)) {
      var name = Relative(folder, path);
      try {
        foreach (var line in Describe(name, Load(path))) Console.WriteLine(line);
      } catch (Exception error) {
        Console.WriteLine("unreadable {0}: {1}", name, error.Message);
        ++failures;
      }
    }
    return failures == 0 ? 0 : 1;
  }

  static List<HistoryStep> StepsOfLog(string path) {
    var steps = new List<HistoryStep>();
    foreach (var line in File.ReadAllLines(path)) {
      var step = new HistoryStep { Vectors = new List<ShortVector2>() };
      foreach (var cell in line.TrimStart('\uFEFF').Split(new[] { ';' }, StringSplitOptions.RemoveEmptyEntries)) {
        var xy = cell.Split(':');
        step.Vectors.Add(new ShortVector2 { X = short.Parse(xy[0]), Y = short.Parse(xy[1]) });
      }
      steps.Add(step);
    }
    return steps;
  }

  // Writes every object file again, and changes what the game must then be seen to read: the bonus picture's work
  // becomes one of an old version, with its steps inside its file and no log beside it; the counts of boosters, the
  // coins of the meta game and the glitter type change; a setting and a photo are added.
  static int Rewrite(string folder, string output, string bonusPicture) {
    foreach (var path in Files(folder)) {
      var name = Relative(folder, path);
      var target = Path.Combine(output, name);
      if (!IsObjectFile(path)) {
        Directory.CreateDirectory(Path.GetDirectoryName(target));
        File.Copy(path, target, true);
        continue;
      }
      object record = Load(path);
      var work = record as SavedWorkData;
      if (work != null && work.ImageInfo != null && work.ImageInfo.Id == bonusPicture) {
        work.History = StepsOfLog(path + ".his");
        File.Delete(Path.Combine(output, name + ".his"));
      }
      var boosters = record as BoostersData;
      if (boosters != null) {
        boosters.Bombs = 41;
        boosters.Wands = 42;
        boosters.CellsFinders = 43;
      }
      var glitter = record as GlitterData;
      if (glitter != null) glitter.GlitterType = 3;
      var settings = record as Dictionary<string, string>;
      if (settings != null) settings["written_by"] = "dotnet";
      Save(target, record);
    }
    // Skipped while copying when it came before its work.
    foreach (var log in Directory.GetFiles(Path.Combine(output, "Saves"), "*.dat.his")) {
      var work = Load(log.Substring(0, log.Length - ".his".Length)) as SavedWorkData;
      if (work != null && work.History != null) File.Delete(log);
    }

    var progress = new GameProgress { EarnedCoins = 120, SpentCoins = 20, ModifiedDate = 1 };
    foreach (FieldType field in Enum.GetValues(typeof(FieldType))) progress.DateFields[field] = 0;
    progress.DateFields[FieldType.IsMetaEnd] = 5;
    Save(Path.Combine(output, "Saves", "gameProgress.sav"), progress);

    const string photoId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    var anyPicture = Directory.GetFiles(Path.Combine(output, "StreamingAssets"), "*.ast").First();
    File.WriteAllBytes(Path.Combine(output, "StreamingAssets", photoId + ".ast"), ((CashImage)Load(anyPicture)).Bytes);
    var photoList = new List<PhotoInfo> { new PhotoInfo { Id = photoId, Source = PhotoSource.Camera } };
    Save(Path.Combine(output, "Photos", "phl.phl"), photoList);
    return 0;
  }

  public static int Main(string[] arguments) {
    if (arguments.Length == 2 && arguments[0] == "read") return Read(arguments[1]);
    if (arguments.Length == 4 && arguments[0] == "rewrite") return Rewrite(arguments[1], arguments[2], arguments[3]);
    Console.Error.WriteLine("usage: read DIR | rewrite DIR OUT BONUS_PICTURE_ID");
    return 2;
  }
}
